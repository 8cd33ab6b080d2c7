// A stocktaker (rights R and D, user JAN) at a count of warehouse 1 begun
// on 2024.03.01, with no window shown.
#pragma once

#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {

class StocktakingTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("RD"));
    cx_.vars->set("has_user", Value("JAN"));
    cx_.vars->set("rem_status", Value("NEW"));
    cx_.vars->set("rem_data", Value(*Date::from_ymd(2024, 3, 1)));
    save_rem(cx_, 1);
  }
};

}  // namespace qel::stock::testing
