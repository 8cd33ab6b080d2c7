// Document numbers, goods indexes, entry numbers and number texts.
#include "trade/posting/numbering.h"

#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "trade/posting/posting_journal.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// Checks how document numbers, entry numbers and goods indexes are given out, and how numbers are
// turned into text. Counters live in NPR rows, one per warehouse number, and get_fnum both creates
// a missing row and advances the counter, so each call changes what the next one returns. It also
// leaves the number and its series in glob_faktura and glob_opis. Register entries take their
// number from the register itself and may be written inside a posting that can undo them.
class Numbering : public testing::TradeTest {
 protected:
  // Gives a kind its series text. The row has to exist before it can be found, so get_fnum is
  // called first, and that call uses up one number of the kind. The row is sought by the warehouse
  // number as a two-character text.
  void series(int mg, const char* kind, const char* text) {
    get_fnum(cx_, mg, kind);  // makes the row
    ASSERT_TRUE(seek_in(s(), "NPR", 1, Value(text::str(mg, 2))));
    ASSERT_TRUE(s().replace("NPR", {{std::string("num_o") + kind, Value(text)}}));
  }
};

TEST_F(Numbering, EveryKindCountsInItsOwnRowFromOne) {
  const char* kinds[] = {"FV",  "FVK", "FR",  "FRK", "FE",  "FEK", "NV",  "NVK", "NR",  "NRK", "PZ",
                         "PZK", "PW",  "PWK", "RW",  "RWK", "MM",  "MMP", "MMM", "DW",  "DWK", "KM",
                         "KMK", "WZ",  "WZK", "ZO",  "ZD",  "ZL",  "WD",  "WDK", "M1",  "M2",  "PT",
                         "PTK", "ZW",  "ZWK", "FU",  "FUK", "FO",  "FOK", "FW",  "FWK", "ZC"};
  for (const char* k : kinds) {
    // Row 0 is asked twice and row 3 once. A kind that shared its counter with an earlier one in
    // the list would not start from 1 here.
    EXPECT_EQ(get_fnum(cx_, 0, k), 1) << k;
    EXPECT_EQ(get_fnum(cx_, 0, k), 2) << k;
    EXPECT_EQ(get_fnum(cx_, 3, k), 1) << k << " row 3 apart";
    // The last call was the one for row 3, so the variable holds 1 and not the 2 given in row 0.
    EXPECT_EQ(var("glob_faktura"), 1);
  }
  size_t rows = 0;
  s().scan(*s().area("NPR"), [&] {
    // The comparison adds 1 for each match, and returning true keeps the scan going to the end of
    // the table.
    rows += num(s(), "NPR", "magazyn") == 3;
    return true;
  });
  EXPECT_EQ(rows, 1u) << "row 3 made once";
}

TEST_F(Numbering, NamedReceiptsShareTheInvoiceCounterOnlyWithFwsp) {
  struct Case {
    const char* fwsp;
    double fr;
    const char* series;
  } cases[] = {{"T", 3, "FVS"}, {"N", 2, "FRS"}};
  for (const Case& c : cases) {
    // Empties the counters, so that the second case does not continue from the first.
    s().zap("NPR");
    cx_.vars->set("std_fwsp", Value(c.fwsp));
    series(0, "FV", "FVS");  // takes an FV
    get_fnum(cx_, 0, "FV");
    // With T the receipt follows two invoices and gets 3 with the invoice series. Otherwise FR has
    // its own counter: this call takes 1 and the next one gets 2.
    if (c.fwsp[0] != 'T') series(0, "FR", "FRS");  // takes an FR
    EXPECT_EQ(get_fnum(cx_, 0, "FR"), c.fr) << c.fwsp;
    EXPECT_EQ(cx_.vars->get("glob_opis").text(), c.series) << c.fwsp;
  }
}

// A refusal must come before any side effect: the variables keep their old contents, no NPR row is
// added and the user is told once. The caller can recognise it by the -1.
TEST_F(Numbering, RefusedKindChangesNothing) {
  cx_.vars->set("glob_faktura", Value(7));
  cx_.vars->set("glob_opis", Value("ABC"));
  s().select("CN");
  const uint32_t rows = s().reccount("NPR");
  const size_t shown = dialogs_->shown().size();
  EXPECT_EQ(get_fnum(cx_, 0, "XX"), -1);
  EXPECT_EQ(var("glob_faktura"), 7);
  EXPECT_EQ(cx_.vars->get("glob_opis").text(), "ABC");
  ASSERT_EQ(dialogs_->shown().size(), shown + 1);
  EXPECT_EQ(dialogs_->shown().back().text, "Błędny typ dokumentu...");
  EXPECT_EQ(dialogs_->shown().back().title, "Nie mogę nadać numeru");
  EXPECT_EQ(s().reccount("NPR"), rows);
  EXPECT_EQ(s().current(), s().area_of("CN")) << "caller's area kept";
}

TEST_F(Numbering, NumberTexts) {
  const Date d = *Date::from_ymd(2024, 3, 5);
  struct Case {
    double n;
    const char* series;
    const char* suffix;
    int width;
    const char* want;
  } cases[] = {
      {7, "_03", "", 5, "00007/24/_03"},     {12, "   ", "", 5, "00012/24    "},
      {12, "   ", "A", 5, "00012/24    /A"}, {12, "XYZ", "A", 5, "00012/24/XYZ/A"},
      {5, "_01", "", 6, "000005/24/_01"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.n, d, c.series, c.suffix, c.width), c.want);
  // A blank series is replaced by one made from the warehouse number, 5 giving "_05"; a series
  // that is set passes unchanged.
  EXPECT_EQ(stock_series("   ", 5), "_05");
  EXPECT_EQ(stock_series("ABC", 5), "ABC");
}

TEST_F(Numbering, EntryNumberNeverGoesBackAfterADeletion) {
  for (int i = 1; i <= 130; ++i) {
    ASSERT_TRUE(s().append_blank("REJ"));
    // Records 121 to 130 repeat the numbers 101 to 110, so the last entry's number is below the
    // highest one, 120.
    ASSERT_TRUE(s().replace("REJ", {{"num_ewid", Value(i <= 120 ? i : i - 20)}}));
  }
  // the last entry (entry number 110 in record 130) deleted
  s().go(130, "REJ");
  s().delete_record("REJ");
  // 131 is one more than the 130 records, the deleted one included. Going by the last number would
  // give 111 and by the highest 121. The call only works the number out, so open_entry gets the
  // same one right after it.
  EXPECT_EQ(next_num_ewid(s(), "REJ"), 131);
  EXPECT_EQ(open_entry(cx_, "REJ", {{"rodzaj", Value("PZ")}}), 131);
  EXPECT_EQ(num(s(), "REJ", "num_ewid"), 131);
}

// Fields found once give the entry a by-name call gives; a field the
// register lacks is reported either way; inside a posting the entry goes
// through the journal, undone with the posting.
TEST_F(Numbering, AnEntryByFieldNumbersIsTheEntryByNames) {
  const Date day = *Date::from_ymd(2024, 5, 7);
  const Fields named = {{"rodzaj", Value("PZ")}, {"data", Value(day)}};
  // The third name does not exist in REJ. Building the list with it is harmless to entries that
  // use only fields 0 and 1; using field 2 is what gets reported further down.
  const EntryFields f(s(), "REJ", {"rodzaj", "data", "brak_pola"});
  const std::vector<std::pair<size_t, Value>> numbered = {{0, Value("PZ")}, {1, Value(day)}};
  const double by_name = open_entry(cx_, "REJ", named);
  ASSERT_GT(by_name, 0);
  // Copies the record's bytes now, because the next entry becomes the current record.
  const std::string first(s().area("REJ")->table->raw());
  const double by_number = open_entry(cx_, f, numbered);
  EXPECT_EQ(by_number, by_name + 1);
  EXPECT_EQ(s().recno("REJ"), s().reccount("REJ")) << "the new entry is the current record";
  EXPECT_EQ(num(s(), "REJ", "num_ewid"), by_number);
  std::string second(s().area("REJ")->table->raw());
  ASSERT_EQ(second.size(), first.size());
  // The same bytes but the entry number's.
  ASSERT_TRUE(s().replace("REJ", {{"num_ewid", Value(by_name, 0)}}));
  second = std::string(s().area("REJ")->table->raw());
  EXPECT_EQ(second, first);

  // Errors are cleared so that the count below can come only from the call with the missing field,
  // which also returns 0 in place of an entry number.
  cx_.errors().clear();
  EXPECT_EQ(open_entry(cx_, f, {{0, Value("PZ")}, {2, Value(1)}}), 0);
  EXPECT_GT(cx_.errors().count(), 0) << "the missing field reported";

  const uint32_t before = s().reccount("REJ");
  {
    DocumentPosting p(cx_, "PZ test");
    ASSERT_TRUE(p.held());
    EXPECT_GT(open_entry(cx_, f, numbered), 0);
    // Marks the posting as failed, after which commit must refuse and the entry opened inside it
    // must not survive.
    p.fail();
    EXPECT_FALSE(p.commit());
  }
  size_t live = 0;
  s().scan(*s().area("REJ"), [&] {
    // Counts only records not marked deleted, so the check holds whether undoing removes the
    // record or leaves it behind as deleted.
    live += !s().deleted("REJ");
    return true;
  });
  EXPECT_LE(live, before) << "the posting's entry undone";
}

TEST_F(Numbering, NewIndexIsTheFirstFreeAndNotReserved) {
  for (int i = 1; i <= 3; ++i) goods(i);
  cx_.vars->set("ind_fir", Value(1));
  // Indexes 1 to 3 are taken, so the search from ind_fir finds 4. The second call returns 4 again
  // because no goods card was made in between: asking does not reserve the index.
  EXPECT_EQ(fn_new_ind(cx_), 4);
  EXPECT_EQ(fn_new_ind(cx_), 4);
  // A separate store is filled from the file, which shows that the new starting point was written
  // to disk and not merely kept in the station's variables.
  vars::VarStore saved;
  ASSERT_TRUE(saved.restore(dir_ / "IND_FIR.MEM"));
  EXPECT_EQ(saved.get("ind_fir").number(), 4);
}

TEST_F(Numbering, ThroughTheRegistry) {
  std::vector<Value> args = {Value(0), Value("ZO")};
  // The registry entry takes its arguments as a list of values and returns the number as a value,
  // so this checks the wrapper around get_fnum as well as the name it is found under.
  EXPECT_EQ((*cx_.registry().find("get_fnum"))(cx_, args).number(), 1);
}

}  // namespace
}  // namespace qel::trade
