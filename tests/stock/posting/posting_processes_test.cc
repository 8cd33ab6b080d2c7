// Stock documents posted by processes of their own: two stations posting
// purchase receipts of one item at once, and receipts killed at random
// moments. Either way each document is on the cards, in the turnover and in
// the batches whole, or nowhere.
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "stock/stock_fixture.h"
#include "trade/posting_journal.h"
#include "trade/posting_kill.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;
using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::run_child;
using trade::testing::tags_hold_every_record;

constexpr double kBase = 50;  // stock of every goods before the postings

class PostingProcesses : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123);
    for (double ind = 1; ind <= 10; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(kBase)},
                 {"stan_dp", Value(kBase)},
                 {"stan_wz", Value(kBase * 10)},
                 {"cenaz", Value(10.0)}});
    }
    s().flush();
  }
  // A purchase receipt of `lines` lines, `qty` each, of goods 1..`kinds` in
  // turn, accepted by "Rejestracja" (its summary panel shown).
  void receipt(int lines, double qty, int kinds) {
    start("PZ.", 123);
    d().set("pole_dok", Value("FV 1/24"));
    d().set("pole_datas", Value(cx_.clock().today()));
    d().set("pole_termin", Value(cx_.clock().today()));
    d().c("lab_forma").caption = "PRZELEW";
    for (int i = 0; i < lines; ++i) {
      ASSERT_TRUE(s().append_blank("DOK"));
      ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(double(1 + i % kinds), 0)},
                                      {"ilosc", Value(qty)},
                                      {"cenar", Value(12.0)},
                                      {"cenaz", Value(12.0)},
                                      {"cenat", Value(12.0)},
                                      {"waluta", Value("PLN")},
                                      {"vat", Value(23, 0)}}));
    }
    d().bt_rej_dok();
    ASSERT_TRUE(d().vat_panel) << last_text();
  }
  // The child's work: "jest ok, rejestruj"; 0 posted, 1 refused.
  int post() {
    d().bt_rej2();
    return cx_.vars->get("mm_rejestr").logical() ? 0 : 1;
  }

  struct Books {
    std::map<double, double> stock, turnover;  // per goods
    std::map<double, size_t> lines, batches;   // per register entry
    std::set<double> entries;                  // PZ entries
    size_t headers = 0;
    std::string tags;
  };
  Books books() {
    Books b;
    each_record(s(), "MG",
                [&] { b.stock[trade::num(s(), "MG", "indeks")] = trade::num(s(), "MG", "stan"); });
    each_record(s(), "OBR", [&] {
      b.turnover[trade::num(s(), "OBR", "indeks")] += trade::num(s(), "OBR", "ilosc");
    });
    b.lines = records_by(s(), "OBR", "num_ewid");
    b.batches = records_by(s(), "DSP", "num_ewid");
    each_record(s(), "REJ", [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "PZ")
        b.entries.insert(trade::num(s(), "REJ", "num_ewid"));
    });
    b.headers = each_record(s(), "DOST", [] {});
    for (const char* a : {"MG", "OBR", "REJ", "DSP", "DOST"})
      b.tags += tags_hold_every_record(s(), a);
    return b;
  }
  // Every goods' stock is its start plus its turnover; every entry has its
  // lines and batches whole; nothing without an entry.
  void expect_whole(const Books& b, size_t lines) {
    for (const auto& [ind, stan] : b.stock)
      EXPECT_DOUBLE_EQ(stan, kBase + (b.turnover.count(ind) ? b.turnover.at(ind) : 0))
          << "goods " << ind;
    for (double ne : b.entries) {
      EXPECT_EQ(b.lines.count(ne) ? b.lines.at(ne) : 0, lines) << "entry " << ne;
      EXPECT_EQ(b.batches.count(ne) ? b.batches.at(ne) : 0, lines) << "entry " << ne;
    }
    for (const auto& [ne, n] : b.lines)
      EXPECT_TRUE(b.entries.count(ne)) << "lines of no entry " << ne;
    for (const auto& [ne, n] : b.batches)
      EXPECT_TRUE(b.entries.count(ne)) << "batches of no entry " << ne;
    EXPECT_EQ(b.headers, b.entries.size());
    EXPECT_EQ(b.tags, "");
  }
};

TEST_F(PostingProcesses, TwoStationsPostingReceiptsOfOneItemKeepStockEqualToTurnover) {
  constexpr int kTrials = 4, kLines = 100;
  int posted = 0, refused = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    receipt(kLines, 2, 1);
    const fs::path go = dir_.path() / "go";
    fs::remove(go);
    auto station = [&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return post();
    };
    std::vector<std::thread> waiters;
    std::vector<trade::testing::ChildEnd> ends(2);
    for (int k = 0; k < 2; ++k) waiters.emplace_back([&, k] { ends[k] = run_child(station); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ofstream(go) << "go";
    for (std::thread& w : waiters) w.join();
    for (const auto& e : ends) {
      ASSERT_FALSE(e.killed);
      ASSERT_NE(e.status, 3) << "a station could not open its tables";
      posted += e.status == 0;
      refused += e.status == 1;
    }
    const Books b = books();
    expect_whole(b, kLines);
    EXPECT_EQ(b.entries.size(), size_t(posted));
    EXPECT_DOUBLE_EQ(b.stock.at(1), kBase + 2.0 * kLines * posted);
    EXPECT_DOUBLE_EQ(b.turnover.count(1) ? b.turnover.at(1) : 0, 2.0 * kLines * posted);
    if (HasFailure()) break;
  }
  EXPECT_EQ(posted + refused, 2 * kTrials);
  std::printf("two stations: %d receipts posted, %d refused\n", posted, refused);
}

TEST_F(PostingProcesses, AReceiptKilledAtRandomMomentsIsPostedWholeOrNotAtAll) {
  constexpr int kKills = 20, kLines = 200;
  // The posting itself, as "jest ok, rejestruj" starts it.
  auto posting = [&] {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    d().stop = 0;
    d().set_stamp(cx_.clock().now());
    d().pole_rej_mag(d().warehouse());
    return d().stop;
  };
  receipt(kLines, 1, 10);
  const fs::path journal = trade::testing::journal_of(s());
  const trade::testing::KillWindow window = trade::testing::kill_window(posting, journal);
  const int64_t took = window.us;
  std::mt19937 rnd(41);
  int whole = 0, none = 0, recovered = 0, killed = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    receipt(kLines, 1, 10);
    const size_t before = books().entries.size();
    // Anywhere in the posting, a few just after it.
    std::uniform_int_distribution<int64_t> at(0, took * 6 / 5);
    const auto e = trade::testing::kill_at(window, posting, journal, at(rnd));
    killed += e.killed;
    recovered += fs::exists(journal);
    ASSERT_TRUE(trade::recover_postings(cx_));
    const Books b = books();
    expect_whole(b, kLines);
    (b.entries.size() > before ? whole : none)++;
    if (HasFailure()) break;
  }
  std::printf(
      "receipt of %d lines, %d tries, %d killed: %d posted whole, %d not at all (%d journals "
      "found)\n",
      kLines, kKills, killed, whole, none, recovered);
}

}  // namespace
}  // namespace qel::stock::testing
