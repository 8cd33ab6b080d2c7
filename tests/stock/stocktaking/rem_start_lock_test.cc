// The stocktaking start changes every stock card under one lock of the whole
// table: let go at its end, kept when the station held it before.
#include <gtest/gtest.h>

#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

class RemStartLockTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("RD"));
    for (int i = 1; i <= 3; ++i) card(i, {{"stan", Value(1.0 * i, 3)}});
  }
};

TEST_F(RemStartLockTest, TheWholeTableLockIsLetGoUnlessHeldBefore) {
  store::Table& t = *s().area("MG")->table;
  for (bool held : {false, true}) {
    SCOPED_TRACE(held);
    if (held) {
      ASSERT_TRUE(s().flock("MG"));
    }
    StockCount c(cx_, 1);
    c.activate();
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(c.bt_new());
    EXPECT_EQ(t.holds_file_lock(), held || t.mode() == store::OpenMode::Exclusive);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(mg(i, "remanent"), kNotCounted);
    s().unlock("MG");
  }
}

}  // namespace
}  // namespace qel::stock::testing
