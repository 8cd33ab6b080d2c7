// Two workstations, each a process, settle one PZ at the same moment: one
// ZW is registered and linked to it; the other is refused under the locks.
#include <gmock/gmock.h>

#include <algorithm>

#include "deliveries/deliveries_fixture.h"
#include "testkit/stations.h"

namespace qel::deliveries::testing {
namespace {

class SettlementsAtOnce : public DeliveriesTest {};

TEST_F(SettlementsAtOnce, OnePzGivesOneZw) {
  pz(3, {{601, 10, 22, 10.00}}, {{"wart_r_22", Value(100.0, 3)}, {"vat_22", Value(22.0, 3)}});
  const uint32_t entries = s().reccount("REJ");
  s().flush();
  s().close_all();
  const auto run = testkit::run_stations(
      QEL_SETTLEMENT_WORKER, dir_.path(),
      {{dir_.path().string(), "1", "10.50"}, {dir_.path().string(), "2", "11.00"}});
  ASSERT_TRUE(run.ready && run.ended);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 0), 1);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 3), 1);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_EQ(s().reccount("REJ"), entries + 1);
  int zw_lines = 0, zw_heads = 0;
  for (const Value& v : column("OBR", "rodzaj")) zw_lines += v.text() == "ZW";
  for (const Value& v : column("DOST", "dost_nf_ne")) zw_heads += v.number() != 0;
  EXPECT_EQ(zw_lines, 2);
  EXPECT_EQ(zw_heads, 2);  // the ZW's own head and the PZ's link
  s().go(entries + 1, "REJ");
  const double zw = trade::num(s(), "REJ", "num_ewid");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "ZW");
  s().go(1, "REJ");
  EXPECT_EQ(trade::num(s(), "REJ", "dost_nf_ne"), zw);
}

}  // namespace
}  // namespace qel::deliveries::testing
