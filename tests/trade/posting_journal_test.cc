// The posting journal: a posting that fails part way is undone at once; one
// whose process died is undone by the next posting, a reservation made in
// between kept, records other stations appended since kept, a record whose
// write the kill cut put back whole; a committed one stays; a posting that
// cannot have its locks changes nothing and says so.
#include "trade/posting/posting_journal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "platform/ui/scripted_dialogs.h"
#include "trade/posting/new_record.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/posting_kill.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class PostingJournalTest : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    goods(7);
    card(7, {{"stan", Value(10.0)},
             {"stan_dp", Value(10.0)},
             {"stan_wz", Value(100.0)},
             {"cenaz", Value(10.0)}});
    s().flush();
  }
  // The journal's last entry of a change of the card (MG).
  std::string last_card_entry() {
    std::string entry;
    std::ifstream in(testing::journal_of(s()), std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("B\tMG\t")) entry = line;
    return entry;
  }
  // Where field i's bytes start in the record (after the deletion mark).
  static size_t field_offset(const store::Table& t, int i) {
    size_t at = 1;
    for (int k = 0; k < i; ++k) at += static_cast<size_t>(t.fields()[static_cast<size_t>(k)].len);
    return at;
  }
  // A receipt of 5 at 12 onto the card and its turnover line.
  void receipt() {
    ASSERT_TRUE(upd_mg(cx_, MgLine{"PZ.", 7, 5, 12, 0, 0, 0, "PLN", "F"}));
    ASSERT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(5.0)}}));
  }
  size_t lines() {
    return testing::each_record(s(), "OBR", [] {});
  }
  // The receipt left half done by a dead process (its card changed), a
  // reservation of 2 made by another station since, then the recovery: the
  // receipt's 5 is undone, the reservation kept.
  void reserve_and_recover() {
    s().refresh_record("MG");
    ASSERT_TRUE(seek_index(s(), "MG", 7));
    ASSERT_EQ(num(s(), "MG", "stan"), 15);  // left half done
    zdejm_stan_dp(cx_, 7, 2);
    ASSERT_TRUE(recover_postings(cx_));
    EXPECT_EQ(mg(7, "stan"), 10);
    EXPECT_EQ(mg(7, "stan_dp"), 8);
  }
};

TEST_F(PostingJournalTest, AFailedPostingIsUndoneAndACommittedOneStays) {
  {
    DocumentPosting p(cx_, "PZ test");
    ASSERT_TRUE(p.held());
    receipt();
    EXPECT_EQ(mg(7, "stan"), 15);
    p.fail();
    EXPECT_FALSE(p.commit());
  }
  EXPECT_EQ(mg(7, "stan"), 10);
  EXPECT_EQ(mg(7, "stan_wz"), 100);
  EXPECT_EQ(lines(), 0u);
  {
    DocumentPosting p(cx_, "PZ test");
    receipt();
    EXPECT_TRUE(p.commit());
  }
  EXPECT_EQ(mg(7, "stan"), 15);
  EXPECT_EQ(lines(), 1u);
  EXPECT_FALSE(std::filesystem::exists(testing::journal_of(s())));
}

TEST_F(PostingJournalTest, ADeadProcessesPostingIsUndoneKeepingAReservationMadeSince) {
  const auto end = testing::run_child([&] {
    if (!testing::reopen_shared_tables(s())) return 3;
    DocumentPosting p(cx_, "PZ test");
    receipt();
    _exit(0);  // dies before the commit, its locks going with it
  });
  ASSERT_EQ(end.status, 0);
  ASSERT_TRUE(std::filesystem::exists(testing::journal_of(s())));
  reserve_and_recover();
  EXPECT_EQ(mg(7, "stan_wz"), 100);
  EXPECT_EQ(lines(), 0u);
  EXPECT_FALSE(std::filesystem::exists(testing::journal_of(s())));
}

// A posting that died with records appended to its locked tables (one by a
// routine of its own, not through post_append), after which another station
// appended a card and a batch outside any posting: the undo takes away the
// posting's records and keeps the other station's. Also when the posting
// died between an append and its naming in the journal (a blank left).
TEST_F(PostingJournalTest, ADeadProcessesUndoRemovesItsOwnAppendsAndNoneAppendedSince) {
  struct Case {
    const char* name;
    double theirs;       // the goods of the other station's card and batch
    bool blank_unnamed;  // a last append the journal never heard of
  };
  for (const Case& c : {Case{"every append named", 8, false}, Case{"a blank unnamed", 9, true}}) {
    SCOPED_TRACE(c.name);
    const size_t obr = lines(), dsp = testing::each_record(s(), "DSP", [] {});
    const auto end = testing::run_child([&] {
      if (!testing::reopen_shared_tables(s())) return 3;
      DocumentPosting p(cx_, "PZ test");
      receipt();
      if (!s().append_blank("DSP") || !s().replace("DSP", {{"indeks", Value(7)}})) return 4;
      if (c.blank_unnamed) {
        s().on_append = nullptr;
        if (!s().append_blank("OBR")) return 5;
      }
      _exit(0);  // dies before the commit, its locks going with it
    });
    ASSERT_EQ(end.status, 0);
    ASSERT_TRUE(std::filesystem::exists(testing::journal_of(s())));
    // Another station, outside a posting: a new card and a batch.
    ASSERT_EQ(find_or_append(s(), "MG", 1, Value(text::str(c.theirs, 8)),
                             {{"indeks", Value(c.theirs)}, {"stan", Value(3.0)}}),
              Keyed::Appended);
    ASSERT_TRUE(post_append(cx_, "DSP", {{"indeks", Value(c.theirs)}, {"stan", Value(3.0)}}));
    ASSERT_TRUE(recover_postings(cx_));
    EXPECT_FALSE(std::filesystem::exists(testing::journal_of(s())));
    EXPECT_EQ(mg(7, "stan"), 10);
    EXPECT_EQ(mg(c.theirs, "stan"), 3) << "the card appended since was taken away";
    std::map<double, size_t> batches = testing::records_by(s(), "DSP", "indeks");
    EXPECT_EQ(batches[7], 0u);
    EXPECT_EQ(batches[c.theirs], 1u) << "the batch appended since was taken away";
    EXPECT_EQ(lines(), obr);
    EXPECT_EQ(testing::each_record(s(), "DSP", [] {}), dsp + 1);
  }
}

// Records a posting appended while its reads were held are marked written
// together, a run of neighbours in one entry, when it changes one of them
// (its values then no longer those it was named with). Killed after that
// change reached the file, the undo takes every one of them away, the
// changed one by its mark.
TEST_F(PostingJournalTest, AppendsMarkedInARunAreTakenAwayChangedOrNot) {
  const size_t obr = lines();
  const auto end = testing::run_child([&] {
    if (!testing::reopen_shared_tables(s())) return 3;
    DocumentPosting p(cx_, "PZ test");
    p.hold_reads();
    for (int i = 1; i <= 3; ++i)
      if (!post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(i)}})) return 4;
    if (!post_replace(cx_, "OBR", {{"ilosc", Value(9.0)}})) return 5;
    s().cover_changes(false);
    s().hold_reads(false);
    if (!s().flush()) return 6;
    _exit(0);  // dies before the commit, its locks going with it
  });
  ASSERT_EQ(end.status, 0);
  std::ifstream in(testing::journal_of(s()), std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\nT\tOBR\t"), std::string::npos) << all;
  EXPECT_EQ(lines(), obr + 3);
  ASSERT_TRUE(recover_postings(cx_));
  EXPECT_EQ(lines(), obr);
}

// Records appended to two tables by turns while the reads are held are
// marked a run per table, the tables in the order of their files' names,
// not in the order they were first appended to.
TEST_F(PostingJournalTest, AppendsToTwoTablesByTurnsAreMarkedARunPerTable) {
  DocumentPosting p(cx_, "PZ test");
  ASSERT_TRUE(p.held());
  p.hold_reads();
  const uint32_t obr = s().reccount("OBR"), dsp = s().reccount("DSP");
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(i)}}));
    ASSERT_TRUE(post_append(cx_, "DSP", {{"indeks", Value(7)}}));
  }
  // A waiting record changed: the marks go before its change.
  ASSERT_TRUE(post_replace(cx_, "DSP", {{"indeks", Value(8)}}));
  std::ifstream in(testing::journal_of(s()), std::ios::binary);
  std::vector<std::vector<std::string>> marks;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("T\t")) continue;
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      parts.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    marks.push_back(parts);
  }
  ASSERT_EQ(marks.size(), 2u);
  const std::map<std::string, uint32_t> before = {{"OBR", obr}, {"DSP", dsp}};
  for (const auto& m : marks) {
    ASSERT_EQ(m.size(), 5u);
    ASSERT_TRUE(before.count(m[1])) << m[1];
    EXPECT_EQ(m[3], std::to_string(before.at(m[1]) + 1));
    EXPECT_EQ(m[4], std::to_string(before.at(m[1]) + 3));
  }
  EXPECT_NE(marks[0][1], marks[1][1]);
  EXPECT_LT(marks[0][2], marks[1][2]);
  p.fail();
}

// Each record a posting appends to a table outside its locks is named with
// the values it is to hold, escaped, the same for a list of fields seen
// before (its names spelt once) and for one seen the first time, and for
// fields given by their numbers (named as the table names them); one going
// out whole to a locked table is named by its length and the hash of its
// bytes. The undo takes every one away.
TEST_F(PostingJournalTest, AnAppendIsNamedWithItsValuesOrItsBytesEveryTime) {
  struct Case {
    const char* alias;
    bool by_number;     // the fields given by their numbers
    const char* entry;  // how its entries begin
    const char* named;  // how its values end it; nullptr: named by its bytes
  };
  for (const Case& c : {Case{"SER", false, "A\tSER\t", "\tindeks\tN7\trodzaj\tCP\\tZ\\\\"},
                        Case{"SER", true, "A\tSER\t", "\tINDEKS\tN7\tRODZAJ\tCP\\tZ\\\\"},
                        Case{"OBR", false, "H\tOBR\t", nullptr},
                        Case{"OBR", true, "H\tOBR\t", nullptr}}) {
    SCOPED_TRACE(std::string(c.alias) + (c.by_number ? " by number" : " by name"));
    const size_t before = testing::each_record(s(), c.alias, [] {});
    const store::Table& t = *s().area(s().area_of(c.alias))->table;
    const uint32_t length = t.record_length();
    {
      DocumentPosting p(cx_, "PZ test");
      ASSERT_TRUE(p.held());
      for (int i = 0; i < 3; ++i) {
        const Value rodzaj("P\tZ\\");
        ASSERT_TRUE(c.by_number ? post_append_at(cx_, c.alias,
                                                 {{t.field_index("indeks"), Value(7)},
                                                  {t.field_index("rodzaj"), rodzaj}})
                                : post_append(cx_, c.alias,
                                              {{"indeks", Value(7)}, {"rodzaj", rodzaj}}));
      }
      std::ifstream in(testing::journal_of(s()), std::ios::binary);
      std::string line;
      int named = 0;
      while (std::getline(in, line)) {
        if (!line.starts_with(c.entry)) continue;
        ++named;
        if (c.named) {
          EXPECT_TRUE(line.ends_with(c.named)) << line;
        } else {
          const size_t hash = line.rfind('\t'), len = line.rfind('\t', hash - 1);
          EXPECT_EQ(line.substr(len + 1, hash - len - 1), std::to_string(length)) << line;
          EXPECT_EQ(line.find_first_not_of("0123456789abcdef", hash + 1), std::string::npos)
              << line;
        }
      }
      EXPECT_EQ(named, 3);
      p.fail();
    }
    EXPECT_EQ(testing::each_record(s(), c.alias, [] {}), before);
  }
}

// Records a posting appended whole while its reads were held are known by
// their bytes until their marks come. Killed with two of them in the file,
// their marks not written yet, and a third named but never written, the
// undo takes the two away by their bytes and keeps the record another
// station appended since under the third's number.
TEST_F(PostingJournalTest, AppendsKnownByTheirBytesGoAndAnotherUnderTheirNumberStays) {
  const size_t obr = lines();
  const auto end = testing::run_child([&] {
    if (!testing::reopen_shared_tables(s())) return 3;
    DocumentPosting p(cx_, "PZ test");
    p.hold_reads();
    for (int i = 1; i <= 2; ++i)
      if (!post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(i)}})) return 4;
    s().cover_changes(false);
    s().hold_reads(false);
    if (!s().flush()) return 5;
    // Killed once the journal names the third, before it is written.
    const auto told = s().on_append;
    s().on_append = [&](store::WorkArea& wa, uint32_t recno) {
      if (told(wa, recno)) _exit(0);
      return false;
    };
    post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(3)}});
    return 6;
  });
  ASSERT_EQ(end.status, 0);
  std::ifstream in(testing::journal_of(s()), std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\nH\tOBR\t"), std::string::npos) << all;
  EXPECT_EQ(all.find("\nT\tOBR\t"), std::string::npos) << all;
  ASSERT_EQ(lines(), obr + 2);
  // Another station, outside a posting: the number the third was named by.
  ASSERT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(8)}, {"ilosc", Value(1.0)}}));
  ASSERT_TRUE(recover_postings(cx_));
  EXPECT_EQ(lines(), obr + 1);
  std::map<double, size_t> by_goods = testing::records_by(s(), "OBR", "indeks");
  EXPECT_EQ(by_goods[7], 0u);
  EXPECT_EQ(by_goods[8], 1u) << "the record appended since was taken away";
}

// A card changed twice under two spellings of one field: each entry names
// the field as its caller did, with its bytes before and the value written,
// and the undo puts the first value back. A
// record the posting appended is changed by the numbers its caller found,
// journaled nowhere; with a number missing its names are looked up, and a
// name (or a number, of a change or an append) that is no field fails the
// posting.
TEST_F(PostingJournalTest, ChangesNameTheirFieldsAsGivenAndOwnRecordsGoByNumber) {
  store::WorkArea* obr = s().area(s().area_of("OBR"));
  store::WorkArea* card = s().area(s().area_of("MG"));
  ASSERT_TRUE(obr && card);
  const int ilosc = obr->table->field_index("ilosc");
  const int rodzaj = obr->table->field_index("rodzaj");
  const int stan = card->table->field_index("stan");
  ASSERT_GE(ilosc, 0);
  ASSERT_GE(rodzaj, 0);
  ASSERT_GE(stan, 0);
  {
    DocumentPosting p(cx_, "PZ test");
    ASSERT_TRUE(p.held());
    ASSERT_TRUE(seek_index(s(), "MG", 7));
    ASSERT_TRUE(post_replace(cx_, "MG", {{"stan", Value(11.0)}}, {stan}));
    ASSERT_TRUE(post_replace(cx_, "MG", {{"STAN", Value(12.0)}}, {stan}));
    EXPECT_EQ(mg(7, "stan"), 12);
    ASSERT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(7)}, {"ilosc", Value(1.0)}}));
    const auto entries = [&] {
      std::ifstream in(testing::journal_of(s()), std::ios::binary);
      std::vector<std::string> out;
      for (std::string line; std::getline(in, line);)
        if (line.starts_with("B\t")) out.push_back(line);
      return out;
    };
    // By its number alone: named as the table names it.
    ASSERT_TRUE(post_replace_at(cx_, "MG", {{stan, Value(13.0)}}));
    EXPECT_EQ(mg(7, "stan"), 13);
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_TRUE(entries()[0].ends_with("\tstan\t     10.000\tN11")) << entries()[0];
    EXPECT_TRUE(entries()[1].ends_with("\tSTAN\t     11.000\tN12")) << entries()[1];
    EXPECT_TRUE(entries()[2].ends_with("\tSTAN\t     12.000\tN13")) << entries()[2];
    ASSERT_TRUE(post_replace(cx_, "OBR", {{"ilosc", Value(4.0)}, {"rodzaj", Value("PZ")}},
                             {ilosc, rodzaj}));
    EXPECT_EQ(num(s(), "OBR", "ilosc"), 4);
    EXPECT_EQ(txt(s(), "OBR", "rodzaj"), "PZ");
    ASSERT_TRUE(post_replace(cx_, "OBR", {{"ilosc", Value(6.0)}, {"rodzaj", Value("WZ")}},
                             {ilosc, -1}));
    EXPECT_EQ(num(s(), "OBR", "ilosc"), 6);
    EXPECT_EQ(txt(s(), "OBR", "rodzaj"), "WZ");
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_TRUE(p.ok());
    EXPECT_FALSE(post_replace(cx_, "OBR", {{"nie_ma_pola", Value(1.0)}}, {-1}));
    EXPECT_FALSE(p.ok());
    EXPECT_FALSE(post_replace_at(cx_, "MG", {{9999, Value(1.0)}}));
    EXPECT_FALSE(post_append_at(cx_, "OBR", {{ilosc, Value(1.0)}, {9999, Value(1.0)}}));
  }
  EXPECT_EQ(mg(7, "stan"), 10);
  EXPECT_EQ(lines(), 0u);
}

// A change of the card's fields of every width the card has (numbers,
// dates, a logical): each entry spells the field's bytes before exactly as
// they stood in the record, then the value written.
TEST_F(PostingJournalTest, AChangeSpellsEachFieldsBytesBeforeWhateverItsWidth) {
  store::WorkArea* card = s().area(s().area_of("MG"));
  ASSERT_TRUE(card);
  ASSERT_TRUE(seek_index(s(), "MG", 7));
  const store::Table& t = *card->table;
  struct Case {
    int field;
    Value after;
    std::string spelt;  // the value written as the entry spells it
  };
  std::vector<Case> cases;
  std::map<std::pair<char, int>, bool> seen;  // one field of each type and width
  for (size_t i = 0; i < t.fields().size(); ++i) {
    const store::FieldDef& f = t.fields()[i];
    if (f.name == "INDEKS" || seen[{f.type, f.len}]) continue;
    seen[{f.type, f.len}] = true;
    if (f.type == 'N' || f.type == 'F') cases.push_back({int(i), Value(1.5), "N1.5"});
    if (f.type == 'D') cases.push_back({int(i), Value(*Date::from_ymd(2024, 2, 3)), "D20240203"});
    if (f.type == 'L') cases.push_back({int(i), Value(true), "LT"});
  }
  ASSERT_GE(cases.size(), 3u);
  std::vector<std::pair<int, Value>> assign;
  for (const Case& c : cases) assign.emplace_back(c.field, c.after);
  const std::string before(t.raw());
  DocumentPosting p(cx_, "PZ test");
  ASSERT_TRUE(p.held());
  ASSERT_TRUE(post_replace_at(cx_, "MG", assign));
  const std::string entry = last_card_entry();
  ASSERT_FALSE(entry.empty());
  for (const Case& c : cases) {
    const store::FieldDef& f = t.fields()[static_cast<size_t>(c.field)];
    const size_t at = field_offset(t, c.field);
    SCOPED_TRACE(f.name + " of " + std::to_string(f.len));
    const std::string part =
        "\t" + f.name + "\t" + before.substr(at, static_cast<size_t>(f.len)) + "\t" + c.spelt;
    EXPECT_NE(entry.find(part), std::string::npos) << entry;
  }
}

// Each number written is spelled as the shortest text that reads back as
// it (whole ones and fractions, signs, the plain and the exponent form),
// and a field whose bytes before need an escape spells it without changing
// how the fields after it are spelled: the entry's fields in the order
// given, each as the field's bytes before, then the value written.
TEST_F(PostingJournalTest, AChangeSpellsEachNumberWrittenAsItsShortestText) {
  store::WorkArea* card = s().area(s().area_of("MG"));
  ASSERT_TRUE(card);
  ASSERT_TRUE(seek_index(s(), "MG", 7));
  ASSERT_TRUE(s().replace("MG", {{"lokal", Value("a\tb\\c")}}));
  const double values[] = {0,     -0.0,   7,      42,      -42,    999,   1000, 9999,
                           10000, 12000,  100000, -100000, 1.5,    -0.25, 0.1,  1234.5678,
                           3e-5,  9999.5, 42,     -7};
  const store::Table& t = *card->table;
  std::vector<std::pair<int, Value>> assign;
  size_t taken = 0;
  for (size_t i = 0; i < t.fields().size() && taken < std::size(values); ++i) {
    const store::FieldDef& f = t.fields()[i];
    if (f.type != 'N' || f.len < 12 || f.name == "INDEKS" || f.name == "STAN_DP")
      continue;
    assign.emplace_back(static_cast<int>(i), Value(values[taken++]));
    // The place between the numbers: the escape comes halfway through.
    if (taken == std::size(values) / 2) assign.emplace_back(t.field_index("lokal"), Value("x"));
  }
  ASSERT_EQ(assign.size(), std::size(values) + 1);
  const std::string before(t.raw());
  std::string tail;
  for (const auto& [i, v] : assign) {
    const store::FieldDef& f = t.fields()[static_cast<size_t>(i)];
    const size_t at = field_offset(t, i);
    std::string bytes;
    for (const char c : before.substr(at, static_cast<size_t>(f.len)))
      bytes += c == '\t' ? std::string("\\t") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    char b[64];
    const std::string spelt =
        v.is_text() ? "C" + v.text()
                    : "N" + std::string(b, std::to_chars(b, b + sizeof b, v.number()).ptr);
    tail += "\t" + f.name + "\t" + bytes + "\t" + spelt;
  }
  DocumentPosting p(cx_, "PZ test");
  ASSERT_TRUE(p.held());
  ASSERT_TRUE(post_replace_at(cx_, "MG", assign));
  const std::string entry = last_card_entry();
  EXPECT_TRUE(entry.ends_with(tail)) << entry << "\n" << tail;
}

// A posting that died after changing a card (its stock, its reservation and
// a place holding a tab and a backslash) is undone from its journal as this
// build writes it (each field's bytes before, the value written) and as the
// build before wrote it (values before and after as text, version 2), a
// reservation made meanwhile kept either way.
TEST_F(PostingJournalTest, AKilledChangeIsUndoneFromTheJournalOfThisBuildAndOfTheOneBefore) {
  struct Case {
    const char* name;
    bool earlier_form;
  };
  for (const Case& c : {Case{"bytes before, values written", false},
                        Case{"values before and after (the earlier form)", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(seek_index(s(), "MG", 7));
    ASSERT_TRUE(s().replace("MG", {{"stan_dp", Value(10.0)}, {"lokal", Value("A\tB\\")}}));
    s().flush();
    const auto end = testing::run_child([&] {
      if (!testing::reopen_shared_tables(s())) return 3;
      DocumentPosting p(cx_, "PZ test");
      if (!seek_index(s(), "MG", 7)) return 4;
      if (!post_replace(cx_, "MG",
                        {{"stan", Value(15.0)}, {"stan_dp", Value(15.0)}, {"lokal", Value("R1")}}))
        return 5;
      _exit(0);  // dies before the commit, its locks going with it
    });
    ASSERT_EQ(end.status, 0);
    const std::filesystem::path file = testing::journal_of(s());
    std::vector<std::string> journal;
    {
      std::ifstream in(file, std::ios::binary);
      for (std::string line; std::getline(in, line);) journal.push_back(line);
    }
    const auto change = std::find_if(journal.begin(), journal.end(),
                                     [](const std::string& l) { return l.starts_with("B\tMG\t"); });
    ASSERT_NE(change, journal.end());
    EXPECT_NE(change->find("\tlokal\tA\\tB\\\\ "), std::string::npos) << *change;
    if (c.earlier_form) {
      // B alias rel recno ... as the build before spelled the same change.
      std::vector<std::string> part;
      for (size_t from = 0, tab;; from = tab + 1) {
        tab = change->find('\t', from);
        part.push_back(change->substr(from, tab - from));
        if (tab == std::string::npos) break;
      }
      ASSERT_GE(part.size(), 4u);
      *change = "R\tMG\t" + part[2] + "\t" + part[3] +
                "\t3\tstan\tN10\tN15\tstan_dp\tN10\tN15\tlokal\tCA\\tB\\\\\tCR1";
      for (std::string& l : journal)
        if (l == "V\t3") l = "V\t2";
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (const std::string& l : journal) out << l << '\n';
    }
    reserve_and_recover();
    ASSERT_TRUE(seek_index(s(), "MG", 7));
    EXPECT_EQ(text::rtrim(txt(s(), "MG", "lokal")), "A\tB\\");
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// A document of many lines, whose journal goes on in a mapping of its file
// once it is long, killed by SIGKILL halfway: every change the dead process
// made is undone by the next posting. Let through, it is posted whole and
// leaves no journal.
TEST_F(PostingJournalTest, ALongPostingKilledHalfwayIsUndoneWhole) {
  constexpr int kLines = 600;
  auto post = [&](bool die) {
    return [&, die] {
      if (!testing::reopen_shared_tables(s())) return 3;
      DocumentPosting p(cx_, "PZ long");
      for (int i = 1; i <= kLines; ++i) {
        if (!upd_mg(cx_, MgLine{"PZ.", 7, 1, 12, 0, 0, 0, "PLN", "F"})) return 4;
        if (!post_append(cx_, "OBR",
                         {{"indeks", Value(7)}, {"ilosc", Value(1.0)}, {"licz_porz", Value(i)}}))
          return 5;
        if (die && i == kLines / 2) raise(SIGKILL);
      }
      return p.commit() ? 0 : 6;
    };
  };
  const auto killed = testing::run_child(post(true));
  ASSERT_TRUE(killed.killed);
  const auto journal = testing::journal_of(s());
  ASSERT_TRUE(std::filesystem::exists(journal));
  EXPECT_GT(std::filesystem::file_size(journal), 64u * 1024) << "the mapping never took over";
  s().refresh_record("MG");
  ASSERT_TRUE(seek_index(s(), "MG", 7));
  EXPECT_EQ(num(s(), "MG", "stan"), 10 + kLines / 2);  // left half done
  ASSERT_TRUE(recover_postings(cx_));
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(mg(7, "stan"), 10);
  EXPECT_EQ(mg(7, "stan_wz"), 100);
  EXPECT_EQ(lines(), 0u);
  const auto whole = testing::run_child(post(false));
  ASSERT_EQ(whole.status, 0);
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(mg(7, "stan"), 10 + kLines);
  EXPECT_EQ(lines(), size_t(kLines));
}

// A document of two lines or a dozen (a counter receipt) goes on in the
// mapping after its first entries: killed there, the entries it wrote are
// in the file ahead of the mapping's zeros, and the undo takes them all back.
TEST_F(PostingJournalTest, AShortPostingKilledInItsMappingIsUndoneWhole) {
  for (const int n : {2, 12}) {
    SCOPED_TRACE(n);
    const double stan = mg(7, "stan"), stan_wz = mg(7, "stan_wz");
    const size_t obr = lines();
    auto post = [&](bool die) {
      return [&, die] {
        if (!testing::reopen_shared_tables(s())) return 3;
        DocumentPosting p(cx_, "PZ short");
        for (int i = 1; i <= n; ++i) {
          if (!upd_mg(cx_, MgLine{"PZ.", 7, 1, 12, 0, 0, 0, "PLN", "F"})) return 4;
          if (!post_append(cx_, "OBR",
                           {{"indeks", Value(7)}, {"ilosc", Value(1.0)}, {"licz_porz", Value(i)}}))
            return 5;
        }
        if (die) raise(SIGKILL);
        return p.commit() ? 0 : 6;
      };
    };
    const auto killed = testing::run_child(post(true));
    ASSERT_TRUE(killed.killed);
    const auto journal = testing::journal_of(s());
    ASSERT_TRUE(std::filesystem::exists(journal));
    std::ifstream in(journal, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind('\n');
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(end + 1, text.size()) << "the mapping never took over";
    EXPECT_EQ(text.find_first_not_of('\0', end + 1), std::string::npos);
    EXPECT_EQ(mg(7, "stan"), stan + n);
    EXPECT_EQ(lines(), obr + size_t(n));
    ASSERT_TRUE(recover_postings(cx_));
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(mg(7, "stan"), stan);
    EXPECT_EQ(mg(7, "stan_wz"), stan_wz);
    EXPECT_EQ(lines(), obr);
    ASSERT_EQ(testing::run_child(post(false)).status, 0);
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(mg(7, "stan"), stan + n);
  }
}

// A kill in the middle of a record's write leaves it torn where the write
// crossed a page: the fields before that point new, those after it old. The
// card's undo puts it back whole however it was cut, also when the card was
// changed line after line and its changes went out in one write.
TEST_F(PostingJournalTest, ACardWhoseWriteTheKillCutIsPutBackWhole) {
  store::Table& t = *s().area("MG")->table;
  auto offset = [&](const char* name) {
    int at = 1;
    for (const store::FieldDef& f : t.fields()) {
      if (f.name == name) return at;
      at += f.len;
    }
    return -1;
  };
  ASSERT_GT(offset("STAN"), 0);
  ASSERT_GT(offset("STAN_DP"), offset("STAN_WZ"));
  ASSERT_GT(offset("PRR_WZ"), offset("STAN_DP"));
  struct Case {
    const char* name;
    double stan, prr_wz;  // the card's before (prr_wz: its field written last)
    int written;          // bytes of the card's last write that reached the file; -1 all
    int lines = 1;        // receipts of the goods before that write
  };
  const Case cases[] = {{"written whole", 10, 0, -1},
                        {"cut before its reservation field", 10, 0, offset("STAN_DP")},
                        {"cut after its stock", 10, 0, offset("STAN_WZ")},
                        {"cut across its stock's digits", 99, 0, offset("STAN") + 5},
                        {"cut across its last field's digits", 10, 99.5, offset("PRR_WZ") + 10},
                        {"not written", 10, 0, 0},
                        {"three lines, written whole", 10, 0, -1, 3},
                        {"three lines, cut after its stock", 10, 0, offset("STAN_WZ"), 3},
                        {"three lines, cut before its reservation field", 10, 0, offset("STAN_DP"), 3},
                        {"three lines, not written", 10, 0, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(seek_index(s(), "MG", 7));
    ASSERT_TRUE(s().replace("MG", {{"stan", Value(c.stan)}, {"prr_wz", Value(c.prr_wz)}}));
    const auto end = testing::run_child([&] {
      if (!testing::reopen_shared_tables(s())) return 3;
      DocumentPosting p(cx_, "PZ test");
      if (!seek_index(s(), "MG", 7)) return 4;
      store::Table& card = *s().area("MG")->table;
      const std::string old(card.raw());
      const uint64_t at = card.header_length() + uint64_t{card.recno() - 1} * card.record_length();
      for (int i = 0; i < c.lines; ++i) receipt();
      if (c.written >= 0) {
        std::fstream f(card.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at) + c.written);
        f.write(old.data() + c.written, static_cast<std::streamsize>(old.size()) - c.written);
        if (!f) return 5;
      }
      _exit(0);  // dies before the commit, its locks going with it
    });
    ASSERT_EQ(end.status, 0);
    ASSERT_TRUE(recover_postings(cx_));
    for (const auto& [field, was] :
         std::vector<std::pair<const char*, double>>{{"stan", c.stan},
                                                     {"stan_wz", 100},
                                                     {"stan_dp", 10},
                                                     {"prm", 0},
                                                     {"prr_wz", c.prr_wz},
                                                     {"cenaz", 10}})
      EXPECT_EQ(mg(7, field), was) << field;
    EXPECT_EQ(lines(), 0u);
  }
}

TEST_F(PostingJournalTest, AnotherWarehouseSwapsItsTablesInAndBack) {
  const auto folder = [&](const char* alias) {
    return s().area(s().area_of(alias))->table->path().parent_path().filename().string();
  };
  {
    OtherWarehouse other(cx_, 2);
    ASSERT_TRUE(other.opened()) << other.failed();
    EXPECT_EQ(other.aliases(),
              (std::vector<std::string>{"MG_W02", "DSP_W02", "OBR_W02", "REJ_W02"}));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      other.swap();
      EXPECT_EQ(folder("MG"), "MAG_02");
      EXPECT_EQ(folder("SER"), "MAG_02");
      EXPECT_EQ(folder("MG_W02"), "MAG_01");
      EXPECT_EQ(var_num(cx_, "mag_akt"), 2);
      other.swap();
      EXPECT_EQ(folder("MG"), "MAG_01");
      EXPECT_EQ(folder("MG_W02"), "MAG_02");
      EXPECT_EQ(var_num(cx_, "mag_akt"), 1);
    }
    other.swap();  // left swapped: put back as it goes
  }
  EXPECT_EQ(folder("MG"), "MAG_01");
  EXPECT_EQ(s().area_of("MG_W02"), 0);
  EXPECT_EQ(var_num(cx_, "mag_akt"), 1);
}

TEST_F(PostingJournalTest, APostingWithoutItsLocksChangesNothingAndSaysSo) {
  const std::filesystem::path go = dir_.path() / "held";
  // Another station holds the stock cards for a while.
  std::thread holder([&] {
    testing::run_child([&] {
      if (!testing::reopen_shared_tables(s()) || !s().flock("MG")) return 3;
      std::ofstream(go) << "held";
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return 0;
    });
  });
  while (!std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  s().lock_wait_ms = 50;
  {
    DocumentPosting p(cx_, "PZ test");
    EXPECT_FALSE(p.held());
  }
  holder.join();
  EXPECT_EQ(cx_.errors().last().number, 108);
  EXPECT_EQ(dialogs_->last().text, "Niestety nie udało się, spróbuj ponownie za kilka sekund...");
  EXPECT_TRUE(var_flag(cx_, "was_err"));
  EXPECT_EQ(mg(7, "stan"), 10);
  EXPECT_EQ(lines(), 0u);
}

}  // namespace
}  // namespace qel::trade
