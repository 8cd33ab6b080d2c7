// Workstations as real processes reserve one stock card for their
// operations at once: the reservations together take exactly the available
// stock, each line keeps every quantity saved, stan_dp never below 0.
#include <gtest/gtest.h>

#include "production/production_fixture.h"
#include "testkit/stations.h"

namespace qel::production {
namespace {

constexpr int kStations = 4;
constexpr int kTimes = 3;
constexpr double kStock = 7;

class ReservationsAtOnce : public testing::ProductionTest {};

TEST_F(ReservationsAtOnce, TheStockIsTakenOnceEach) {
  order(7);
  for (int k = 1; k <= kStations; ++k) operation(7, k, 500, 1);
  card(10, {{"stan", Value(kStock, 3)}, {"stan_dp", Value(kStock, 3)}});
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kTimes)});
  const testkit::StationsRun run = testkit::run_stations(QEL_PRODUCTION_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  EXPECT_EQ(mg(10, "stan_dp"), 0);
  double reserved = 0;
  for (double r : numbers("REZ", "rezerwacja")) reserved += r;
  EXPECT_EQ(reserved, kStock);
  EXPECT_EQ(numbers("REZ", "ilosc"), std::vector<double>(kStations, kTimes));
}

}  // namespace
}  // namespace qel::production
