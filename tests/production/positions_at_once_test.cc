// Two workstations as real processes save a work order and a main order
// and export work order 1 at the same moment: the orders get entry numbers
// of their own, and while one station's export holds the work table the other's is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "production/production_fixture.h"
#include "testkit/stations.h"

namespace qel::production {
namespace {

const Date kDay = *Date::from_ymd(2024, 3, 5);

class PositionsAtOnce : public testing::ProductionTest {};

TEST_F(PositionsAtOnce, EntryNumbersDifferAndTheSecondExportIsRefused) {
  row("ZLW", {{"num_ewid", Value(1)}, {"data", Value(kDay)}, {"zlec_qorv", Value("ZL/1")}});
  row("ZLP", {{"num_qorv", Value(1)}, {"dat_qorv", Value(kDay)}, {"indeks", Value(10)}});
  std::filesystem::create_directories(dir_.path() / "raporty");
  s().close_all();
  const testkit::StationsRun run =
      testkit::run_stations(QEL_POSITIONS_WORKER, dir_.path(),
                            {{dir_.path().string(), "1"}, {dir_.path().string(), "2"}});
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  std::vector<int> st = run.statuses;
  std::sort(st.begin(), st.end());
  EXPECT_EQ(st, (std::vector<int>{0, 10})) << "one exported, the other refused";
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "raporty" / "ZLEC_ZL_1.xls"));
  ASSERT_TRUE(data::open_all(cx_));
  std::vector<double> ids = numbers("ZLW", "num_ewid");
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3}));
  std::vector<double> main = numbers("ZLT", "num_ewid");
  std::sort(main.begin(), main.end());
  EXPECT_EQ(main, (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace qel::production
