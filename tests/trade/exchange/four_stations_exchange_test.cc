// Four workstations, each a process of its own, export contractor cards in
// one and the same second into one folder, then four import that folder at
// once: no file replaces another, and every card arrives exactly once.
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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/contractor_exchange.h"
#include "trade/trade_fixture.h"

extern char** environ;

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 4;
constexpr int kCards = 25;  // per station

class FourStationsExchange : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("frst_pthe", Value("wymiana"));
    cx_.vars->set("frst_pthi", Value("wymiana"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
    s().close_all();
  }
  fs::path folder() { return dir_.path() / "wymiana"; }

  // Starts the stations, lets them go together and waits up to a minute.
  void run(const char* mode) {
    for (int k = 1; k <= kStations; ++k) fs::remove(dir_.path() / ("ready." + std::to_string(k)));
    fs::remove(dir_.path() / "go");
    std::vector<pid_t> pids;
    for (int k = 1; k <= kStations; ++k) {
      std::string dir = dir_.path().string(), station = std::to_string(k), m = mode,
                  count = std::to_string(kCards);
      char* argv[] = {const_cast<char*>(QEL_EXCHANGE_WORKER),
                      dir.data(),
                      station.data(),
                      m.data(),
                      count.data(),
                      nullptr};
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, QEL_EXCHANGE_WORKER, nullptr, nullptr, argv, environ), 0);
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
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << mode << " station ended with " << st;
    }
  }
};

TEST_F(FourStationsExchange, NoFileReplacedAndEveryCardOnce) {
  run("export");
  std::set<std::string> codes;
  int files = 0;
  for (const auto& e : fs::directory_iterator(folder())) {
    ++files;
    const auto card = parse_contractor_card(testkit::read_file(e.path()));
    ASSERT_TRUE(card) << e.path();
    codes.insert(card->at("KART_CENT"));
    EXPECT_EQ(e.path().filename().string().substr(0, 4), "S002") << "named by the second 28800";
  }
  EXPECT_EQ(files, kStations * kCards) << "no export replaced another";
  EXPECT_EQ(codes.size(), static_cast<size_t>(kStations * kCards));

  run("import");
  EXPECT_TRUE(fs::is_empty(folder())) << "every file read and erased";
  ASSERT_TRUE(data::open_all(cx_));
  std::map<double, int> seen;
  store::WorkArea* wa = s().area(s().area_of("ODB"));
  ASSERT_NE(wa, nullptr);
  s().scan(*wa, [&] {
    ++seen[num(s(), "ODB", "kod")];
    return true;
  });
  EXPECT_EQ(seen.size(), static_cast<size_t>(kStations * kCards));
  for (const auto& [kod, n] : seen) EXPECT_EQ(n, 1) << "card " << kod;
}

}  // namespace
}  // namespace qel::trade
