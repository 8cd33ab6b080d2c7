// Four workstations, each a process of its own, export contractor cards in
// one and the same second into one folder, then four import that folder at
// once: no file replaces another, and every card arrives exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/stations.h"
#include "trade/exchange/contractor_exchange.h"
#include "trade/trade_fixture.h"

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
    std::vector<std::vector<std::string>> args;
    for (int k = 1; k <= kStations; ++k)
      args.push_back({dir_.path().string(), std::to_string(k), mode, std::to_string(kCards)});
    const testkit::StationsRun r = testkit::run_stations(QEL_EXCHANGE_WORKER, dir_.path(), args);
    ASSERT_TRUE(r.ready) << "a station did not open its tables";
    ASSERT_TRUE(r.ended) << "the stations did not finish within a minute";
    for (size_t i = 0; i < r.statuses.size(); ++i)
      EXPECT_EQ(r.statuses[i], 0) << mode << " station " << i + 1;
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
