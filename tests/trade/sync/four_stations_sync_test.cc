// Four workstations, each a process of its own, import one customer table
// from the synchronisation folder at the same moment: one of them claims
// and reads it, and every customer arrives exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "trade/trade_fixture.h"

extern char** environ;

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 4;
constexpr int kCustomers = 300;

class FourStationsSync : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    s().close_all();
    fs::create_directories(dir_.path() / "wymiana");
  }

  // Starts the stations, lets them go together and waits up to a minute.
  void run() {
    std::vector<pid_t> pids;
    for (int k = 1; k <= kStations; ++k) {
      std::string dir = dir_.path().string(), station = std::to_string(k);
      char* argv[] = {const_cast<char*>(QEL_SYNC_WORKER), dir.data(), station.data(), nullptr};
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, QEL_SYNC_WORKER, nullptr, nullptr, argv, environ), 0);
      pids.push_back(pid);
    }
    auto wait_until = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (pid_t p : pids) kill(p, SIGKILL);
      return false;
    };
    for (int k = 1; k <= kStations; ++k)
      ASSERT_TRUE(wait_until([&] {
        return fs::exists(dir_.path() / ("ready." + std::to_string(k)));
      })) << "station "
          << k << " did not open its tables";
    std::ofstream(dir_.path() / "go") << "go";
    for (pid_t p : pids) {
      int st = 0;
      ASSERT_TRUE(wait_until([&] { return waitpid(p, &st, WNOHANG) == p; }));
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "station ended with " << st;
    }
  }
};

TEST_F(FourStationsSync, OneStationReadsTheFileAndEveryCustomerArrivesOnce) {
  std::vector<std::vector<Value>> rows;
  for (int k = 1; k <= kCustomers; ++k)
    rows.push_back({Value(k), Value("Klient " + std::to_string(k))});
  make_table("wymiana/ODBIORCY.DBF", {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 25, 0}}, rows);
  run();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_.path() / "wymiana"))
    left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"ODBIORCY._BF"});
  ASSERT_TRUE(data::open_all(cx_));
  std::map<double, int> seen;
  store::WorkArea* wa = s().area(s().area_of("ODB"));
  ASSERT_NE(wa, nullptr);
  s().scan(*wa, [&] {
    ++seen[num(s(), "ODB", "kod")];
    return true;
  });
  EXPECT_EQ(seen.size(), static_cast<size_t>(kCustomers));
  for (const auto& [kod, n] : seen) EXPECT_EQ(n, 1) << "customer " << kod;
}

}  // namespace
}  // namespace qel::trade
