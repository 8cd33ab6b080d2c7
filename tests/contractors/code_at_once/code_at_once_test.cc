// Two workstations, each a process, change customers' codes at the same
// moment, each its own customer to the same new code: one of them may have
// it, never both.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testkit/stations.h"

#include "trade/trade_fixture.h"

namespace qel::contractors {
namespace {

class TwoStationsChangeCodes : public trade::testing::TradeTest {
 protected:
  static constexpr int kCustomers = 200;  // per station
};

TEST_F(TwoStationsChangeCodes, NoNewCodeIsHeldByTwoCustomers) {
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= kCustomers; ++i) {
      ASSERT_TRUE(s().append_blank("ODB"));
      ASSERT_TRUE(s().replace("ODB", {{"kod", Value(k * 10000.0 + i, 0)}}));
      s().unlock("ODB");
    }
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= 2; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kCustomers)});
  const testkit::StationsRun r = testkit::run_stations(QEL_CODE_WORKER, dir_.path(), args);
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  ASSERT_TRUE(data::open_all(cx_));
  std::map<double, int> held;
  s().scan(*s().area(s().area_of("ODB")), [&] {
    ++held[trade::num(s(), "ODB", "kod")];
    return true;
  });
  int twice = 0, moved = 0;
  for (const auto& [kod, n] : held) {
    twice += n > 1;
    moved += kod > 90000;
  }
  EXPECT_EQ(twice, 0) << "new codes held by two customers";
  EXPECT_EQ(moved, kCustomers);  // every new code went to one of them
}

}  // namespace
}  // namespace qel::contractors
