// Two workstations, each a process of its own, take one card's last units
// at the same moment, one unit at a time, each under its caller's bound:
// together they get exactly the units there were, none twice, and the
// card's available stock ends at 0, never below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

constexpr double kUnits = 40;
constexpr int kTries = 60;  // each station alone would take them all

class TwoStationsReserve : public testing::TradeTest {};

TEST_F(TwoStationsReserve, TheLastUnitsAreTakenOnce) {
  const std::pair<const char*, const char*> pairs[] = {
      {"sale", "order"}, {"order", "card"}, {"card", "sale"}};
  card(100, {{"stan", Value(kUnits)}, {"stan_dp", Value(kUnits)}});
  for (const auto& [a, b] : pairs) {
    const std::string what = std::string(a) + " with " + b;
    ASSERT_TRUE(seek_index(s(), "MG", 100));
    ASSERT_TRUE(s().replace("MG", {{"stan_dp", Value(kUnits, 3)}}));
    s().close_all();
    const std::vector<std::vector<std::string>> args = {
        {dir_.path().string(), "1", a, std::to_string(kTries)},
        {dir_.path().string(), "2", b, std::to_string(kTries)}};
    const testkit::StationsRun r = testkit::run_stations(QEL_RESERVATION_WORKER, dir_.path(), args);
    ASSERT_TRUE(r.ready) << what;
    ASSERT_TRUE(r.ended) << what;
    for (size_t i = 0; i < r.statuses.size(); ++i)
      EXPECT_EQ(r.statuses[i], 0) << what << ": station " << i + 1 << " met a lock it never had";
    double got = 0;
    for (const char* k : {"1", "2"})
      got += std::stod(testkit::read_file(dir_.path() / (std::string("got.") + k)));
    EXPECT_EQ(got, kUnits) << what;
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    EXPECT_EQ(mg(100, "stan_dp"), 0) << what;
  }
}

}  // namespace
}  // namespace qel::trade
