// A sales invoice posting killed at random moments in a process of its own,
// and posted again as the clerk would: after each kill the invoice is on the
// cards, in the turnover, the register and the headers whole or not at all,
// and its station says registered only when it is.
#include <random>
#include <set>

#include "platform/text/codepage.h"
#include "sales/registration/sale_posting.h"
#include "sales/sales_fixture.h"
#include "sales/station/header.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"

namespace qel::sales {
namespace {

using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::tags_hold_every_record;

// Posts one prepared invoice again and again, kills the posting, runs recover_postings and then
// compares the tables with each other. REJ is the reference: the FV entries found there decide
// which lines in OBR, headers in FAKT, stock on the cards and station flag must exist. Tables keep
// what earlier trials posted, so each trial resets the station flag and notes the entries already
// there before it starts. Recovery has to come before the checks, since a killed posting may be
// half written.
constexpr double kBase = 100000;

class SalePostingKills : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // setup would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    customer(7);
    cx_.vars->set("fisk_opc", Value("N"));
    for (double ind = 1; ind <= 10; ++ind) {
      goods(ind, {{"nazwa", Value("Towar " + trade::int_text(ind))}, {"vat", Value(23)}});
      card(ind, {{"stan", Value(kBase, 3)},
                 {"stan_dp", Value(kBase, 3)},
                 {"stan_wz", Value(kBase * 4, 2)},
                 {"cenaz", Value(4.0, 4)}});
    }
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
    // The 200 lines go round the ten goods, 1 + i % 10, so each card is touched by 20 lines and a
    // partial posting shows on several cards.
    for (int i = 0; i < kLines; ++i) line(1 + i % 10, 1, 10);
  }
  // The registration dialog's posting, as its "Rejestracja" runs it.
  int post() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    fset(cx_, "pole_typ", Value("FV"));
    fset(cx_, "pole_ktr", Value(7));
    cx_.vars->set("ff_data", Value(today(cx_)));
    cx_.vars->set("ff_ktr", Value(7));
    p_rej_qel(cx_);
    return static_cast<int>(fnum(cx_, "pole_stop"));
  }
  static constexpr int kLines = 200;
};

TEST_F(SalePostingKills, AnInvoiceKilledAtRandomMomentsIsPostedWholeOrNotAtAll) {
  constexpr int kKills = 20;
  const std::filesystem::path journal = trade::testing::journal_of(s());
  const auto window = trade::testing::kill_window([&] { return post(); }, journal);
  const int64_t took = window.us;
  // The fixed seed repeats the same series of delays from run to run, though where each kill lands
  // still depends on timing.
  std::mt19937 rnd(43);
  int whole = 0, none = 0, found = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    mark_station(cx_, 1, "po_rej", "N");
    size_t before = 0;
    each_record(s(), "REJ", [&] { before += trade::txt(s(), "REJ", "rodzaj") == "FV"; });
    // Delays reach a fifth past the measured time: if a posting took 100000 microseconds, they run
    // from 0 to 120000. Late ones let the posting finish, so whole invoices can turn up too.
    std::uniform_int_distribution<int64_t> at(0, took * 6 / 5);
    trade::testing::kill_at(
        window, [&] { return post(); }, journal, at(rnd));
    // Counted ahead of recovery, to tell how many kills left a journal behind.
    found += std::filesystem::exists(journal);
    ASSERT_TRUE(trade::recover_postings(cx_));

    std::set<double> entries;
    each_record(s(), "REJ", [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "FV")
        entries.insert(trade::num(s(), "REJ", "num_ewid"));
    });
    const auto lines = records_by(s(), "OBR", "num_ewid");
    const auto headers = records_by(s(), "FAKT", "num_ewid");
    for (double ne : entries) {
      EXPECT_EQ(lines.count(ne) ? lines.at(ne) : 0, size_t(kLines)) << "entry " << ne;
      EXPECT_EQ(headers.count(ne) ? headers.at(ne) : 0, 1u) << "entry " << ne;
    }
    // The loop above finds entries that lack lines or a header; these two find the reverse, lines
    // and headers left without an entry.
    for (const auto& [ne, n] : lines) EXPECT_TRUE(entries.count(ne)) << "lines of no entry " << ne;
    for (const auto& [ne, n] : headers)
      EXPECT_TRUE(entries.count(ne)) << "header of no entry " << ne;
    std::map<double, double> sold;
    each_record(s(), "OBR",
                [&] { sold[trade::num(s(), "OBR", "indeks")] += trade::num(s(), "OBR", "ilosc"); });
    // Sales are summed over all trials, as the cards are never reset. Goods with no lines yet get
    // 0 from the map, so their stock must still be kBase.
    for (double ind = 1; ind <= 10; ++ind)
      EXPECT_DOUBLE_EQ(mg(ind, "stan"), kBase - sold[ind]) << "goods " << ind;
    const bool posted = entries.size() > before;
    EXPECT_EQ(stn(1, "po_rej") == "T", posted);
    for (const char* a : {"MG", "OBR", "REJ", "FAKT"})
      EXPECT_EQ(tags_hold_every_record(s(), a), "");
    (posted ? whole : none)++;
    // Later trials build on the same tables, so going on after a failure would only repeat it.
    if (HasFailure()) break;
  }
  // How the kills divide is a matter of chance, so it is printed and not asserted.
  std::printf("invoice of %d lines, %d kills: %d posted whole, %d not at all (%d journals found)\n",
              kLines, kKills, whole, none, found);
}

// An advance ticked in the registration dialog is settled inside the
// invoice's posting: killed the moment the posting is committed, the
// invoice and the settled advance stand together.
TEST_F(SalePostingKills, AnAdvanceIsSettledWithItsInvoiceEvenWhenKilledJustAfterTheCommit) {
  constexpr int kTrials = 5;
  const std::filesystem::path journal = trade::testing::journal_of(s());
  int posted_n = 0;
  for (int k = 0; k < kTrials; ++k) {
    SCOPED_TRACE(k);
    mark_station(cx_, 1, "po_rej", "N");
    ASSERT_TRUE(s().append_blank("WPL"));
    ASSERT_TRUE(s().replace("WPL", {{"typ_kontr", Value("O")},
                                    {"kontrahent", Value(7)},
                                    {"status", Value("NEW")},
                                    {"kwota", Value(10)},
                                    {"data", Value(today(cx_))}}));
    const uint32_t rec = s().recno("WPL");
    // The posting learns of the advance from these two fields: r1 holds its record number in WPL
    // and ch1 the tick.
    fset(cx_, "r1", Value(static_cast<double>(rec)));
    fset(cx_, "ch1", Value(1));
    auto entries = [&] {
      std::set<double> out;
      each_record(s(), "REJ", [&] {
        if (trade::txt(s(), "REJ", "rodzaj") == "FV")
          out.insert(trade::num(s(), "REJ", "num_ewid"));
      });
      return out;
    };
    const std::set<double> before = entries();
    trade::testing::kill_after_commit([&] { return post(); }, journal);
    ASSERT_TRUE(trade::recover_postings(cx_));
    const std::set<double> after = entries();
    const bool posted = after.size() > before.size();
    posted_n += posted;
    ASSERT_TRUE(s().go(rec, "WPL"));
    // The status was changed outside this session's buffer, so the record is read again before it
    // is compared.
    s().refresh_record("WPL");
    // Checks both outcomes at once: a posted invoice needs "OLD", and one that was not posted must
    // leave the advance unsettled.
    EXPECT_EQ(text::alltrim(trade::txt(s(), "WPL", "status")) == "OLD", posted);
    if (posted) {
      // The set is sorted, so its last element is the highest entry number, that of the invoice
      // just posted.
      EXPECT_EQ(trade::num(s(), "WPL", "num_ewid"), *after.rbegin());
    }
    if (HasFailure()) break;
  }
  // Without this the test would pass even if no trial had reached the commit.
  EXPECT_GT(posted_n, 0) << "no invoice was committed before the kill";
}

TEST_F(SalePostingKills, WithNoStationFileOpenNothingIsPostedAndNoNumberTaken) {
  s().close(s().area_of("FAK"));
  EXPECT_EQ(post(), 1);
  EXPECT_EQ(last_text(), "Nie wybrano stanowiska sprzedaży - brak dokumentu do zarejestrowania...");
  // The callback does nothing; only the count of records that each_record returns matters.
  EXPECT_EQ(each_record(s(), "REJ", [] {}), 0u);
  EXPECT_EQ(each_record(s(), "FAKT", [] {}), 0u);
  // Adds up the invoice counter over all warehouse rows, so a number taken in any of them would
  // show.
  double counter = 0;
  each_record(s(), "NPR", [&] { counter += trade::num(s(), "NPR", "num_FV"); });
  EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace qel::sales
