// What a registration asks of the files: the writes of its cards and turnover
// lines, and the forced writes before each document is let go. The test
// binary stands in for the C library's pwrite and fdatasync, which count
// (while a registration is watched) and then do as the library's would.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/store/os/os_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_rej.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/posting_kill.h"
#include "stocktaking_fixture.h"
#include "trade/trade_fixture.h"

namespace {

struct Watch {
  std::atomic<bool> on{false};
  std::mutex m;
  std::map<std::string, int> writes, syncs;
  std::filesystem::path journal;  // while it is there, a document is not let go
  int synced_after_commit = 0;
  std::atomic<int> in_flight{0};
  int most_in_flight = 0;
};
Watch& watch() {
  static Watch w;
  return w;
}

std::string name_of(int fd) {
  char link[64], name[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, name, sizeof name - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(name, static_cast<size_t>(n))).filename().string();
}

ssize_t counted_pwrite(int fd, const void* p, size_t n, off_t off) {
  if (watch().on) {
    const std::string name = name_of(fd);
    std::lock_guard<std::mutex> l(watch().m);
    ++watch().writes[name];
  }
  return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, p, n, off));
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* p, size_t n, off_t off) {
  return counted_pwrite(fd, p, n, off);
}
extern "C" ssize_t pwrite64(int fd, const void* p, size_t n, off_t off) {
  return counted_pwrite(fd, p, n, off);
}
// Each forced write watched is held a while, so that forced writes asked at
// once are seen at once.
extern "C" int fdatasync(int fd) {
  Watch& w = watch();
  if (!w.on) return static_cast<int>(::syscall(SYS_fdatasync, fd));
  const std::string name = name_of(fd);
  const int now = ++w.in_flight;
  {
    std::lock_guard<std::mutex> l(w.m);
    ++w.syncs[name];
    w.most_in_flight = std::max(w.most_in_flight, now);
    std::error_code ec;
    if (!std::filesystem::exists(w.journal, ec)) ++w.synced_after_commit;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int r = static_cast<int>(::syscall(SYS_fdatasync, fd));
  --w.in_flight;
  return r;
}

namespace qel::stock::testing {
namespace {

class RemRejWrites : public StocktakingTest {
 protected:
  void TearDown() override {
    watch().on = false;
    TradeTest::TearDown();
  }
  // Cards from+1..from+n side by side, each counted `by` off its stock: a
  // PW of n lines (by > 0) or an RW (by < 0).
  void counted(int from, int n, double by) {
    for (int ind = from + 1; ind <= from + n; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(50.0, 3)},
                 {"stan_dp", Value(50.0, 3)},
                 {"stan_wz", Value(500.0, 2)},
                 {"cenaz", Value(10.0, 4)},
                 {"remanent", Value(50.0 + by, 3)}});
    }
  }
  // Registers what was counted, the files watched meanwhile.
  void register_watched() {
    StocktakingRegistration r(cx_);
    ASSERT_TRUE(r.open());
    r.get_pwr();
    dialogs_->answer(ui::Answer::Yes);
    Watch& w = watch();
    w.writes.clear();
    w.syncs.clear();
    w.journal = trade::testing::journal_of(s());
    w.synced_after_commit = 0;
    w.most_in_flight = 0;
    w.on = true;
    const bool registered = r.bt_rej();
    w.on = false;
    ASSERT_TRUE(registered);
  }
};

// The cards of a document are changed side by side and its turnover lines
// appended one after another: each goes out in runs of records, not a
// write a record.
TEST_F(RemRejWrites, CardsAndTurnoverLinesGoOutInRuns) {
  constexpr int kLines = 200;
  int from = 0;
  for (double by : {1.0, -1.0}) {
    SCOPED_TRACE(by);
    counted(from, kLines, by);  // the cards of the case before are even by now
    const size_t lines = s().reccount("OBR");
    register_watched();
    ASSERT_EQ(s().reccount("OBR"), lines + kLines);
    EXPECT_LT(watch().writes["OBROTY.DBF"], kLines / 10);
    EXPECT_LT(watch().writes["MAGAZYN.DBF"], kLines / 10);
    for (int ind = from + 1; ind <= from + kLines; ++ind)
      ASSERT_DOUBLE_EQ(mg(ind, "stan"), 50.0 + by);
    from += kLines;
    cx_.vars->set("rem_status", Value("NEW"));
    save_rem(cx_, 1);
  }
}

// Each document's tables are forced to disk before it is let go (its
// journal still there), the cards, the turnover, the register and its memo
// among them, and not one after another; so is a table written before the
// registration and not forced since (a supplier added).
TEST_F(RemRejWrites, ADocumentsTablesAreForcedTogetherBeforeItIsLetGo) {
  counted(0, 20, 1);
  ASSERT_TRUE(s().append_blank("DST"));
  ASSERT_TRUE(s().replace("DST", {{"kod", Value(7)}}));
  register_watched();
  Watch& w = watch();
  for (const char* f :
       {"MAGAZYN.DBF", "OBROTY.DBF", "REJESTR.DBF", "REJESTR.FPT", "NUM_PAR.DBF", "DOSTAWCY.DBF"})
    EXPECT_GE(w.syncs[f], 1) << f;
  EXPECT_EQ(w.synced_after_commit, 0);
  if (store::OsFile::uses_ofd_locks()) {
    EXPECT_GE(w.most_in_flight, 2);
  }
}

}  // namespace
}  // namespace qel::stock::testing
