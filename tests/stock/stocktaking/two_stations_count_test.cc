// Two qelsh processes count the same item through the stocktaking window at
// once: every addition is kept, so the count is the sum of both stations'.
#include <gmock/gmock.h>

#include <future>

#include "stock/stocktaking/rem_rob.h"
#include "testkit/qelsh_run.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

// Seeds an item, its stock card and an open count, then runs one script in two child processes on
// the same folder. The futures let both run together, and the card is read only after both have
// ended.
class TwoStationsCountTest : public trade::testing::TradeTest {};

TEST_F(TwoStationsCountTest, AdditionsFromTwoProcessesAddUp) {
  goods(5, {{"kod_prod", Value("SRUBA-5")}});
  card(5, {{"stan", Value(50.0, 3)}, {"cenaz", Value(2.0, 4)}, {"remanent", Value(0.0, 3)}});
  cx_.vars->set("rem_status", Value("NEW"));
  cx_.vars->set("rem_data", Value(*Date::from_ymd(2024, 3, 1)));
  save_rem(cx_, 1);
  // The children see only what has reached the folder, and a lock kept here would stand in their
  // way.
  s().unlock("MG");
  s().flush();
  std::string script =
      "DO open_all\nDO open_mag WITH 1\nPUBLIC has_status\nhas_status = \"RD\"\nDO rem_rob WITH "
      "1\n";
  for (int i = 0; i < 15; ++i) script += "rem_obj.p_dodaj.Value = \"1\"\nrem_obj.bt_dop.Click()\n";
  script += "? \"count:\", rem_obj.p_rem.Value\n";
  auto run = [&] {
    return testkit::run_qelsh(QEL_QELSH, dir_.path(), "-k --answer yes", script, true);
  };
  auto a = std::async(std::launch::async, run);
  auto b = std::async(std::launch::async, run);
  const testkit::QelshRun ra = a.get(), rb = b.get();
  EXPECT_THAT(ra.out, ::testing::HasSubstr("count:")) << ra.out << ra.err;
  EXPECT_THAT(rb.out, ::testing::HasSubstr("count:")) << rb.out << rb.err;
  ASSERT_TRUE(trade::seek_index(s(), "MG", 5));
  // The record was changed by other processes, so it is read afresh.
  s().refresh_record("MG");
  // 2 processes x 15 clicks x 1 = 30; a lost update would leave less.
  EXPECT_DOUBLE_EQ(trade::num(s(), "MG", "remanent"), 30) << ra.out << ra.err;
}

}  // namespace
}  // namespace qel::stock::testing
