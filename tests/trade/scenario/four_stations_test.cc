// Four workstations, each a process of its own, register 250 documents at
// once on the same two goods of warehouse 1: every document keeps a number
// and an entry number of its own, and the stock cards and batches end equal
// to the sum of the lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "trade/trade_fixture.h"

extern char** environ;

namespace qel::trade {
namespace {

constexpr int kStations = 4;
// An even number, so each station makes 125 receipts and 125 sales, and the four together 500 of
// each.
constexpr int kDocuments = 250;  // per station, receipts and sales in turn
constexpr double kStart = 1000;  // stock of each goods before the stations start
// What one receipt and one sale move of goods 1 and 2.
constexpr double kReceived[] = {0, 3, 2};
// All sales together take 500 of each goods, less than kStart, so stock lasts in whatever order
// the stations get their turns, even if every sale came before the receipts.
constexpr double kSold = 1;

class FourStations : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    for (double ind : {1, 2}) {
      goods(ind, {{"vat", Value(23)}});
      // The card's value agrees with its quantity and cost: 1000 at 2 makes 2000.
      card(ind, {{"stan", Value(kStart)},
                 {"stan_dp", Value(kStart)},
                 {"stan_wz", Value(kStart * 2)},
                 {"cenaz", Value(2)}});
      // A starting batch equal to the card, so that the batches add up to the stock before the
      // first document and can be compared with it at the end.
      ASSERT_TRUE(s().append_blank("DSP"));
      ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(ind, 0)},
                                      {"weszlo", Value(kStart)},
                                      {"weszlo_l", Value(kStart)},
                                      {"stan", Value(kStart)},
                                      {"stan_l", Value(kStart)},
                                      {"cenaz", Value(2)}}));
    }
    // The stations open the tables in their own processes; the test opens them again once they
    // have ended.
    s().close_all();
  }

  // Starts the stations, lets them go together and waits up to a minute.
  void run_stations() {
    std::vector<pid_t> pids;
    for (int k = 1; k <= kStations; ++k) {
      // argv points into these strings, so they must live until posix_spawn returns; the child
      // then has its own copy.
      std::string folder = dir_.path().string(), station = std::to_string(k),
                  count = std::to_string(kDocuments);
      char* argv[] = {const_cast<char*>(QEL_POSTING_WORKER), folder.data(), station.data(),
                      count.data(), nullptr};
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, QEL_POSTING_WORKER, nullptr, nullptr, argv, environ), 0);
      pids.push_back(pid);
    }
    // A station reports through its ready file, and "go" is written only when all four have done
    // so. Without this gate the first could be well ahead before the last had opened its tables,
    // and few postings would overlap.
    for (int k = 1; k <= kStations; ++k)
      ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(ready(k)); }, pids))
          << "station " << k << " did not open its tables";
    std::ofstream(dir_.path() / "go") << "go";
    // -1 marks a station whose end has not been collected yet.
    std::vector<int> status(pids.size(), -1);
    const bool ended = wait_until(
        [&] {
          bool all = true;
          // Only stations still marked -1 are asked, since an ended process can be waited for
          // once. WNOHANG returns 0 while a station runs, which leaves its mark for the next poll.
          for (size_t i = 0; i < pids.size(); ++i)
            if (status[i] == -1) {
              int st = 0;
              if (waitpid(pids[i], &st, WNOHANG) == pids[i]) status[i] = st;
              all = all && status[i] != -1;
            }
          return all;
        },
        pids);
    ASSERT_TRUE(ended) << "the stations did not finish within a minute";
    for (size_t i = 0; i < status.size(); ++i)
      EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0) << "station " << i + 1;
  }

  std::filesystem::path ready(int k) { return dir_.path() / ("ready." + std::to_string(k)); }

  // Polls every 10 ms for 60 s; on time-out ends the stations this test started.
  static bool wait_until(const std::function<bool()>& done, const std::vector<pid_t>& pids) {
    for (int i = 0; i < 6000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The blocking wait after the kill makes sure that a station is gone, and leaves no zombie,
    // before the failure is reported.
    for (pid_t p : pids) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    return false;
  }

  // Calls fn with the work area standing on each record in turn, so fn reads the current record by
  // alias; returning true keeps the scan going.
  void each(const char* alias, const std::function<void()>& fn) {
    store::WorkArea* wa = s().area(s().area_of(alias));
    ASSERT_NE(wa, nullptr) << alias;
    s().scan(*wa, [&] {
      fn();
      return true;
    });
  }
};

TEST_F(FourStations, NumbersEntriesAndStockStayApart) {
  run_stations();
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
  const int total = kStations * kDocuments, per_kind = total / 2;

  std::set<double> entries;
  std::map<std::string, std::set<int>> numbers;  // kind -> document numbers
  int registered = 0;
  each("REJ", [&] {
    ++registered;
    entries.insert(num(s(), "REJ", "num_ewid"));
    // The document text starts with the number in five digits, so "00012/24" gives 12. The sets
    // swallow duplicates, and a shared number shows up as a set that is too small.
    numbers[txt(s(), "REJ", "rodzaj")].insert(std::stoi(txt(s(), "REJ", "dokument").substr(0, 5)));
  });
  EXPECT_EQ(registered, total);
  EXPECT_EQ(entries.size(), size_t(total)) << "entry numbers shared";
  // 1000 different entry numbers with 1000 as the highest leave no gap; the same reasoning holds
  // for 500 numbers of each kind below.
  EXPECT_EQ(entries.empty() ? 0 : *entries.rbegin(), total);
  for (const char* kind : {"PZ", "FV"}) {
    EXPECT_EQ(numbers[kind].size(), size_t(per_kind)) << kind << " numbers shared";
    EXPECT_EQ(numbers[kind].empty() ? 0 : *numbers[kind].rbegin(), per_kind) << kind;
  }
  std::map<int, double> counters;  // NUM_PAR rows: warehouse -> its counter of the kind used
  int rows = 0;
  each("NPR", [&] {
    ++rows;
    // Sales are numbered under warehouse 0 and receipts under their own warehouse, so the row
    // decides which counter is read.
    const int mg = static_cast<int>(num(s(), "NPR", "magazyn"));
    counters[mg] = num(s(), "NPR", mg == 0 ? "num_FV" : "num_PZ");
  });
  EXPECT_EQ(rows, 2) << "one counter row for the sales, one for warehouse 1";
  EXPECT_EQ(counters[0], per_kind);
  EXPECT_EQ(counters[1], per_kind);

  std::map<double, int> lines_of_entry;
  std::map<double, double> moved;  // goods -> signed quantity of its turnover lines
  each("OBR", [&] {
    ++lines_of_entry[num(s(), "OBR", "num_ewid")];
    const double q = num(s(), "OBR", "ilosc");
    // Sales lines store a positive quantity, so the sign has to come from the document kind.
    moved[num(s(), "OBR", "indeks")] += txt(s(), "OBR", "rodzaj") == "PZ" ? q : -q;
  });
  EXPECT_EQ(lines_of_entry.size(), size_t(total));
  for (const auto& [ne, n] : lines_of_entry) EXPECT_EQ(n, 2) << "entry " << ne;

  // Counts cards per goods, so a second card added by a station working at the same moment would
  // show as 2.
  std::map<double, int> cards;
  each("MG", [&] { ++cards[num(s(), "MG", "indeks")]; });
  EXPECT_EQ(cards, (std::map<double, int>{{1, 1}, {2, 1}})) << "one stock card per goods";
  struct Sums {
    double weszlo = 0, zeszlo = 0, stan = 0;
  };
  std::map<double, Sums> batches;
  each("DSP", [&] {
    Sums& b = batches[num(s(), "DSP", "indeks")];
    b.weszlo += num(s(), "DSP", "weszlo");
    b.zeszlo += num(s(), "DSP", "zeszlo");
    b.stan += num(s(), "DSP", "stan");
  });
  for (int ind : {1, 2}) {
    // Goods 1: 500 x 3 = 1500 in and 500 out, leaving 2000. Goods 2: 1000 in and 500 out, leaving
    // 1500. All are whole numbers, so exact comparison of doubles holds.
    const double in = per_kind * kReceived[ind], out = per_kind * kSold;
    const double stock = kStart + in - out;
    EXPECT_EQ(moved[ind], in - out) << "goods " << ind;
    ASSERT_TRUE(seek_index(s(), "MG", ind));
    EXPECT_EQ(num(s(), "MG", "stan"), stock) << "goods " << ind;
    EXPECT_EQ(num(s(), "MG", "stan_dp"), stock) << "goods " << ind;
    // The starting batch counts as received here, whereas the turnover lines above cover only what
    // the stations moved.
    EXPECT_EQ(batches[ind].weszlo, kStart + in) << "goods " << ind;
    EXPECT_EQ(batches[ind].zeszlo, out) << "goods " << ind;
    EXPECT_EQ(batches[ind].stan, stock) << "goods " << ind;
  }
}

}  // namespace
}  // namespace qel::trade
