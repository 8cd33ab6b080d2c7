// Workstations, each a process of its own, import one customer table from
// the synchronisation folder: four at the same moment (one claims and reads
// it, every customer arrives once), and one killed in the middle of its
// merge (the next puts the file back, reads it again, nothing twice).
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

#include "platform/store/paths.h"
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

  pid_t spawn(int station) {
    std::string dir = dir_.path().string(), k = std::to_string(station);
    char* argv[] = {const_cast<char*>(QEL_SYNC_WORKER), dir.data(), k.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, QEL_SYNC_WORKER, nullptr, nullptr, argv, environ), 0);
    return pid;
  }
  // Polls up to a minute; on time out the stations are killed.
  bool wait_until(const std::vector<pid_t>& pids, const std::function<bool()>& done) {
    for (int i = 0; i < 60000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (pid_t p : pids) kill(p, SIGKILL);
    return false;
  }
  // Starts the stations and lets them go together.
  std::vector<pid_t> start(std::vector<int> stations) {
    fs::remove(dir_.path() / "go");
    std::vector<pid_t> pids;
    for (int k : stations) {
      fs::remove(dir_.path() / ("ready." + std::to_string(k)));
      pids.push_back(spawn(k));
    }
    for (int k : stations)
      EXPECT_TRUE(wait_until(
          pids, [&] { return fs::exists(dir_.path() / ("ready." + std::to_string(k))); }))
          << "station " << k << " did not open its tables";
    std::ofstream(dir_.path() / "go") << "go";
    return pids;
  }
  void finish(const std::vector<pid_t>& pids) {
    for (pid_t p : pids) {
      int st = 0;
      ASSERT_TRUE(wait_until(pids, [&] { return waitpid(p, &st, WNOHANG) == p; }));
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "station ended with " << st;
    }
  }
  void peer(int customers) {
    std::vector<std::vector<Value>> rows;
    for (int k = 1; k <= customers; ++k)
      rows.push_back({Value(k), Value("Klient " + std::to_string(k))});
    make_table("wymiana/ODBIORCY.DBF", {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 25, 0}}, rows);
  }
  std::vector<std::string> left() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_.path() / "wymiana"))
      out.push_back(e.path().filename());
    return out;
  }
  // How many records of the own customer table hold each code.
  std::map<double, int> codes() {
    std::map<double, int> seen;
    EXPECT_TRUE(data::open_all(cx_));
    store::WorkArea* wa = s().area(s().area_of("ODB"));
    if (!wa) return seen;
    s().scan(*wa, [&] {
      ++seen[num(s(), "ODB", "kod")];
      return true;
    });
    return seen;
  }
};

TEST_F(FourStationsSync, OneStationReadsTheFileAndEveryCustomerArrivesOnce) {
  peer(kCustomers);
  finish(start({1, 2, 3, 4}));
  EXPECT_EQ(left(), std::vector<std::string>{"ODBIORCY._BF"});
  const auto seen = codes();
  EXPECT_EQ(seen.size(), static_cast<size_t>(kCustomers));
  for (const auto& [kod, n] : seen) EXPECT_EQ(n, 1) << "customer " << kod;
}

TEST_F(FourStationsSync, AStationKilledInTheMergeLeavesTheFileForTheNext) {
  constexpr int kMany = 5000;
  peer(kMany);
  const fs::path own = store::find_case_insensitive(dir_.path() / "ODBIORCY.DBF");
  const auto empty_size = fs::file_size(own);
  const std::vector<pid_t> first = start({1});
  ASSERT_TRUE(wait_until(first, [&] { return fs::file_size(own) > empty_size + 4096; }));
  kill(first[0], SIGKILL);
  int st = 0;
  waitpid(first[0], &st, 0);
  ASSERT_EQ(left().size(), 1u);
  ASSERT_TRUE(left()[0].starts_with(".qel_claim_")) << "killed before it ended: " << left()[0];
  finish(start({2}));
  EXPECT_EQ(left(), std::vector<std::string>{"ODBIORCY._BF"});
  auto seen = codes();
  // A kill between a record's append and its fill leaves that record blank
  // (the store appends a blank record first, as every append of the system).
  EXPECT_LE(seen[0], 1);
  seen.erase(0);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kMany));
  for (const auto& [kod, n] : seen) EXPECT_EQ(n, 1) << "customer " << kod;
}

}  // namespace
}  // namespace qel::trade
