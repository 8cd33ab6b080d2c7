// Four workstations, each a process of its own, read one folder of partner
// order files and one of central order files at once: every file becomes
// exactly one order, order and entry numbers are never shared, a missing
// contractor or goods card is made once, and the stock reserved never runs
// past the stock there is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "order_file_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/checksums.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 4;
constexpr int kFiles = 12;  // of each kind
constexpr double kStock = 8;

using testing::keb_line;
using testing::zmc_file;

class FourStationsOrderFiles : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("impz_pth", Value("import"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kImpz));
    goods(10, {{"kod_prod", Value("ABC")}, {"nazwa", Value("TOWAR")}});
    card(10, {{"stan", Value(kStock, 3)}, {"stan_dp", Value(kStock, 3)}});
    fs::create_directories(dir_.path() / "import");
    fs::create_directories(dir_.path() / "zam_xot");
    for (int i = 1; i <= kFiles; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "01part_%02d.cso", i);
      testkit::write_file(dir_.path() / "import" / name, keb_line(i, 10) + keb_line(i, 10));
      std::snprintf(name, sizeof name, "20240304120000_%06d_000777.zmc", i);
      // Half the central rows name a code the catalogue lacks, all the same one.
      testkit::write_file(dir_.path() / "zam_xot" / name,
                          i % 2 ? zmc_file("ABC", 0) : zmc_file("NOWY-1", 0));
    }
    s().close_all();
  }

  void run() {
    std::vector<std::vector<std::string>> args;
    for (int k = 1; k <= kStations; ++k) args.push_back({dir_.path().string(), std::to_string(k)});
    const testkit::StationsRun r = testkit::run_stations(QEL_ORDER_FILES_WORKER, dir_.path(), args);
    ASSERT_TRUE(r.ready) << "a station did not open its tables";
    ASSERT_TRUE(r.ended) << "the stations did not finish within a minute";
    for (size_t i = 0; i < r.statuses.size(); ++i)
      EXPECT_EQ(r.statuses[i], 0) << "station " << i + 1;
  }
  // How many visible records of an alias hold each value of a field.
  std::map<std::string, int> tally(const char* alias, const char* field) {
    std::map<std::string, int> out;
    store::WorkArea* wa = s().area(s().area_of(alias));
    s().scan(*wa, [&] {
      ++out[text::alltrim(text::display(s().field(alias, field).value_or(Value())))];
      return true;
    });
    return out;
  }
};

TEST_F(FourStationsOrderFiles, EveryFileOnceAndNoStockTwice) {
  run();
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  for (const auto& e : fs::directory_iterator(dir_.path() / "import"))
    EXPECT_EQ(e.path().extension(), "._so") << e.path();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "zam_xot" / "old"),
                          fs::directory_iterator()),
            kFiles);

  EXPECT_EQ(count("ZMA_O"), 2u * kFiles) << "one order per file";
  for (const auto& [ne, n] : tally("ZMA_O", "num_ewid")) EXPECT_EQ(n, 1) << "entry " << ne;
  std::map<std::string, int> numbers;
  store::WorkArea* wa = s().area(s().area_of("ZMA_O"));
  s().scan(*wa, [&] {
    if (num(s(), "ZMA_O", "kontrahent") == 501)
      ++numbers[text::display(s().field("ZMA_O", "zamowienie").value_or(Value()))];
    return true;
  });
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kFiles)) << "order numbers from one counter";
  EXPECT_EQ(count("ZMP_O"), 2u * kFiles + kFiles);
  EXPECT_EQ(tally("ODB", "kod")["501"], 1) << "the partner's customer made once";
  EXPECT_EQ(tally("ODB", "kod")["777"], 1);
  EXPECT_EQ(tally("CN", "kod_prod")["NOWY-1"], 1) << "the missing code made one card";

  double reserved = 0;
  wa = s().area(s().area_of("ZMP_O"));
  s().scan(*wa, [&] {
    reserved += num(s(), "ZMP_O", "rezerwacja");
    return true;
  });
  EXPECT_EQ(reserved, std::min<double>(kStock, kFiles / 2));
  EXPECT_EQ(mg(10, "stan_dp"), kStock - reserved);
}

}  // namespace
}  // namespace qel::trade
