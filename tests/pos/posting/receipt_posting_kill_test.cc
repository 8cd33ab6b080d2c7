// The posting of waiting counter receipts killed at random moments in a
// process of its own: after each kill every receipt is either posted whole
// (its DS entry with all its turnover lines, its lines gone from the waiting
// list) or still waiting whole with nothing of it posted.
#include <random>
#include <set>

#include "pos/counter/receipt_posting.h"
#include "pos/counter_fixture.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"

namespace qel::pos {
namespace {

using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::tags_hold_every_record;

// One full list sells 15 pieces of each card (30 receipts of 5 lines over 10 cards), so this stock
// lasts through all the rounds.
constexpr double kBase = 100000;
constexpr int kReceipts = 30, kRows = 5;

// Keeps a waiting list that can be refilled and a posting that can be run and killed again and
// again on the same tables.
class ReceiptPostingKills : public testing::CounterTest {
 protected:
  void SetUp() override {
    CounterTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here before cards are added.
    if (HasFatalFailure()) return;
    for (int ind = 401; ind <= 410; ++ind) goods(ind, "G", "Towar", 23, 10.0, kBase, kBase);
  }
  // The waiting list of kReceipts receipts when it is empty.
  void fill_waiting() {
    // What a kill left waiting stays for the next round; new receipts come only once all were
    // posted.
    if (each_record(s(), "PAR", [] {}) > 0) return;
    for (int r = 0; r < kReceipts; ++r)
      for (int l = 0; l < kRows; ++l) {
        ASSERT_TRUE(s().append_blank("PAR"));
        // The five lines of a receipt fall on five different cards: receipt 8 takes 409, 410, 401,
        // 402 and 403.
        ASSERT_TRUE(s().replace("PAR", {{"sprzedawca", Value("AB")},
                                        {"paragon", Value("P" + std::to_string(++serial_))},
                                        {"indeks", Value(401 + (r + l) % 10)},
                                        {"ilosc", Value(1.0)},
                                        {"cenar", Value(10.0)},
                                        {"cenabrt", Value(12.3)},
                                        {"vat", Value(23)},
                                        {"data", Value(cx_.clock().today())}}));
        if (l + 1 < kRows) --serial_;  // the receipt's lines share its number
      }
  }
  // The result tells the failures apart: 3 when the tables cannot be reopened, 1 when the posting
  // reports false, 0 when it is done.
  int post() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    dialogs_->answer(ui::Answer::Yes);
    PostingView v;
    return rej_par_post(cx_, v) ? 0 : 1;
  }
  // Runs on through every refill, so a receipt number never comes back; the checks match waiting
  // and posted receipts by that number.
  int serial_ = 0;
};

TEST_F(ReceiptPostingKills, ReceiptsKilledAtRandomMomentsArePostedWholeOrLeftWaitingWhole) {
  constexpr int kKills = 20;
  const std::filesystem::path journal = trade::testing::journal_of(s());
  fill_waiting();
  const auto window = trade::testing::kill_window([&] { return post(); }, journal, true);
  const int64_t took = window.us;
  // The fixed seed repeats the same draws, but where in the posting a kill lands still depends on
  // the machine's speed.
  std::mt19937 rnd(47);
  int found = 0;
  size_t posted = 0, waiting = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    fill_waiting();
    std::uniform_int_distribution<int64_t> at(0, took);
    trade::testing::kill_at(
        window, [&] { return post(); }, journal, at(rnd));
    // Counted, not required: a kill can fall before the journal exists or after it is gone.
    found += std::filesystem::exists(journal);
    // Must come before the tables are read, as a posting cut short is only settled here, whole or
    // not at all.
    ASSERT_TRUE(trade::recover_postings(cx_));

    std::map<std::string, double> entry_of;  // receipt -> its DS entry
    each_record(s(), "REJ", [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "DS")
        entry_of[text::rtrim(trade::txt(s(), "REJ", "dokument"))] =
            trade::num(s(), "REJ", "num_ewid");
    });
    std::map<std::string, size_t> left;  // receipt -> its waiting lines
    each_record(s(), "PAR", [&] { ++left[text::rtrim(trade::txt(s(), "PAR", "paragon"))]; });
    const auto lines = records_by(s(), "OBR", "num_ewid");
    for (const auto& [receipt, n] : left) {
      EXPECT_EQ(n, size_t(kRows)) << receipt;
      EXPECT_FALSE(entry_of.count(receipt)) << receipt << " both waiting and posted";
    }
    std::set<double> entries;
    for (const auto& [receipt, ne] : entry_of) {
      entries.insert(ne);
      EXPECT_EQ(lines.count(ne) ? lines.at(ne) : 0, size_t(kRows)) << receipt;
    }
    // The reverse of the check above: turnover lines whose entry was never written.
    for (const auto& [ne, n] : lines) EXPECT_TRUE(entries.count(ne)) << "lines of no entry " << ne;
    // OBR keeps the lines of all rounds, so the stock is compared with everything sold since the
    // start. A card without lines counts as 0 sold.
    std::map<double, double> sold;
    each_record(s(), "OBR",
                [&] { sold[trade::num(s(), "OBR", "indeks")] += trade::num(s(), "OBR", "ilosc"); });
    for (int ind = 401; ind <= 410; ++ind)
      EXPECT_DOUBLE_EQ(card(ind, "stan"), kBase - sold[ind]) << ind;
    for (const char* a : {"MG", "OBR", "REJ", "PAR"}) EXPECT_EQ(tags_hold_every_record(s(), a), "");
    posted = entry_of.size();
    waiting = left.size();
    // Later rounds build on these tables, so going on would only repeat the first failure.
    if (HasFailure()) break;
  }
  std::printf(
      "counter receipts, %d kills: %zu receipts posted whole, %zu waiting whole at the end "
      "(%d journals found)\n",
      kKills, posted, waiting, found);
}

}  // namespace
}  // namespace qel::pos
