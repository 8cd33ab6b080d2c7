// Two workstations, each a process of its own: one reads a partner order
// file long enough to take several slices of the order tables' locks, the
// other meanwhile appends orders to the same tables from central order
// files. No line of either is lost or written twice, no order or entry
// number is shared.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "order_file_lines.h"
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

constexpr int kOrders = 70;  // of the partner file
constexpr int kLines = 10;   // per order: 700 records, beyond two slices
constexpr int kCentral = 24;
constexpr double kGoods[] = {10, 11, 12, 13};

using testing::keb_line;
using testing::zmc_file;

class TwoStationsPartnerFile : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("impz_pth", Value("import"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kImpz));
    for (double ind : kGoods) {
      goods(ind, {{"kod_prod", Value("K" + text::number_text(ind))}, {"nazwa", Value("TOWAR")}});
      card(ind, {{"stan", Value(1000.0, 3)}, {"stan_dp", Value(1000.0, 3)}});
    }
    fs::create_directories(dir_.path() / "import");
    fs::create_directories(dir_.path() / "zam_xot");
    std::string partner;
    for (int o = 1; o <= kOrders; ++o)
      for (int l = 0; l < kLines; ++l) partner += keb_line(o, kGoods[(o + l) % 4]);
    testkit::write_file(dir_.path() / "import" / "01part_1.cso", partner);
    for (int i = 1; i <= kCentral; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "20240304120000_%06d_000777.zmc", i);
      testkit::write_file(dir_.path() / "zam_xot" / name, zmc_file("K11"));
    }
    s().close_all();
  }
  // How many visible records of an alias hold each value of a field, of
  // one contractor's records (every record: -1).
  std::map<std::string, int> tally(const char* alias, const char* field, double contractor = -1) {
    std::map<std::string, int> out;
    store::WorkArea* wa = s().area(s().area_of(alias));
    s().scan(*wa, [&] {
      if (contractor < 0 || num(s(), alias, "kontrahent") == contractor)
        ++out[text::alltrim(text::display(s().field(alias, field).value_or(Value())))];
      return true;
    });
    return out;
  }
};

TEST_F(TwoStationsPartnerFile, NoLineLostNorNumberShared) {
  // One station claims the partner file; the other, finding it claimed,
  // goes on to the central files while the partner file is read.
  const std::vector<std::vector<std::string>> args = {{dir_.path().string(), "1"},
                                                      {dir_.path().string(), "2"}};
  const testkit::StationsRun r = testkit::run_stations(QEL_ORDER_FILES_WORKER, dir_.path(), args);
  ASSERT_TRUE(r.ready) << "a station did not open its tables";
  ASSERT_TRUE(r.ended) << "the stations did not finish within a minute";
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << "station " << i + 1;

  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_TRUE(fs::exists(dir_.path() / "import" / "01part_1._so"));
  EXPECT_EQ(count("ZMA_O"), static_cast<size_t>(kOrders + kCentral));
  EXPECT_EQ(count("ZMP_O"), static_cast<size_t>(kOrders * kLines + kCentral));

  // Every entry number once among the headers; each partner order whole.
  std::map<std::string, int> entries;
  for (double who : {501.0, 777.0})
    for (const auto& [ne, n] : tally("ZMA_O", "num_ewid", who)) entries[ne] += n;
  EXPECT_EQ(entries.size(), static_cast<size_t>(kOrders + kCentral)) << "an entry number shared";
  const auto partner_orders = tally("ZMA_O", "zamowienie", 501);
  EXPECT_EQ(partner_orders.size(), static_cast<size_t>(kOrders)) << "an order number shared";
  const auto lines = tally("ZMP_O", "num_ewid", 501);
  EXPECT_EQ(lines.size(), static_cast<size_t>(kOrders));
  for (const auto& [ne, n] : lines) EXPECT_EQ(n, kLines) << "partner order of entry " << ne;
  EXPECT_EQ(tally("ZMP_O", "num_ewid", 777).size(), static_cast<size_t>(kCentral));
  EXPECT_EQ(tally("ODB", "kod")["501"], 1) << "the partner's customer made once";
}

}  // namespace
}  // namespace qel::trade
