// The entry area's price rules and the minimum-price rule, as tables of cases.
#include "sales/station/pricing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sales/station/lines.h"

namespace qel::sales {
namespace {

// N, e and red are compared in every case, while G and B count only when zero or more, so an
// expected 0 is still checked.
struct RuleCase {
  const char* what;
  Prices in;
  std::function<void(Prices&)> rule;
  double N, e;
  double G = -1;  // -1: not checked
  bool red = false;
  double B = -1;
};

TEST(PriceRules, EachFieldRecomputesTheOthers) {
  // Gross 10.03 at 23 % gives net 8.15, which leads back to 10.02, so the gross turns red; 12.30
  // comes back exactly from 10.00. In the rate case 10 x 4.30 gives 43.00, and e = -5 cancels the
  // document discount of 5.
  const RuleCase cases[] = {
      {"level 87.35 on 100.00", {.B = 100, .L = 87.35, .v = 23}, r1_level_set, 87.30, 12.7},
      {"level 30.00 on 33.33", {.B = 33.33, .L = 30, .v = 23}, r1_level_set, 30.00, 9.991},
      {"level above the retail price", {.B = 50, .L = 60, .d = 5, .v = 23}, r1_level_set, 47.50, 0},
      {"net 1000.00 typed on 1234.56",
       {.B = 1234.56, .N = 1000, .v = 23},
       r3_net_typed,
       1000.00,
       18.999,
       1230.00},
      {"gross 10.03 typed at 23 %",
       {.B = 0, .G = 10.03, .v = 23},
       r4_gross_typed,
       8.15,
       0,
       10.03,
       true},
      {"gross 12.30 typed at 23 %", {.B = 0, .G = 12.30, .v = 23}, r4_gross_typed, 10.00, 0, 12.30},
      {"rate 4.30 left after 10.00, 5 % off",
       {.d = 5, .C = 10, .k = 4.30, .v = 23},
       r7_rate_left,
       43.00,
       -5,
       -1,
       false,
       43.00},
  };
  for (const RuleCase& c : cases) {
    // The rule changes its argument in place, so it works on a copy of the const case.
    Prices p = c.in;
    c.rule(p);
    EXPECT_DOUBLE_EQ(p.N, c.N) << c.what;
    EXPECT_NEAR(p.e, c.e, 1e-9) << c.what;
    if (c.G >= 0) {
      EXPECT_DOUBLE_EQ(p.G, c.G) << c.what;
    }
    EXPECT_EQ(p.gross_red, c.red) << c.what;
    if (c.B >= 0) {
      EXPECT_DOUBLE_EQ(p.B, c.B) << c.what;
    }
  }
}

// The limit of 15 is used up by d = 15, so the 10 in e is cut to 0 and the net is 100 less 15 %.
TEST(PriceRules, LeftDiscountIsCutToTheLimitLessTheDocumentDiscount) {
  Prices p{.B = 100, .d = 15, .e = 10, .v = 23};
  r2_discount_left(p, 15);
  EXPECT_DOUBLE_EQ(p.e, 0);
  EXPECT_DOUBLE_EQ(p.N, 85);
}

TEST(PriceRules, RefreshedNetFromTheDerivedDiscount) {
  // The discount 18.999 % that a typed 1000.00 gave brings 1000.01 back.
  std::string info;
  // 1234.56 x 0.81001 = 1000.006, rounded to 1000.01: a discount kept to three decimals can miss
  // the typed net by a grosz.
  MinimumRule m{.cost = 0, .list = 1234.56, .discount = 18.999};
  EXPECT_DOUBLE_EQ(minimum_price(m, info), 1000.01);
  EXPECT_EQ(info, "");
}

// At cost 100 a seller is raised to 105.00 and a manager to 102.00, with 105.00 still shown as a
// warning. The goods' own mark-up of 10 binds both at 110.00.
TEST(MinimumPrice, SellersAndManagersAndTheGoodsOwnMarkUp) {
  struct Case {
    const char* what;
    double list, own;
    bool right_d;
    double price;
    const char* info;
  } cases[] = {
      {"seller under 105.00", 100, 0, false, 105.00, "min"},
      {"manager under 105.00", 100, 0, true, 102.00, "min:105.00 zł"},
      {"seller, own mark-up 10", 100, 10, false, 110.00, "min"},
      {"manager, own mark-up 10", 100, 10, true, 110.00, "min:110.00 zł!!!"},
      {"manager at 104.00", 104, 0, true, 104.00, "min:105.00 zł"},
      {"above the minimum", 120, 0, false, 120.00, ""},
  };
  for (const Case& c : cases) {
    std::string info;
    MinimumRule m{.cost = 100, .list = c.list, .own = c.own, .right_d = c.right_d};
    EXPECT_DOUBLE_EQ(minimum_price(m, info), c.price) << c.what;
    EXPECT_EQ(info, c.info) << c.what;
  }
  std::string info;
  // A seller's 100 would become 105.00 here; the switch leaves the price and the message
  // untouched.
  MinimumRule off{.cost = 100, .list = 100, .off_for_all = true};
  EXPECT_DOUBLE_EQ(minimum_price(off, info), 100);
  EXPECT_EQ(info, "");
}

TEST(Margin, ShownOnThePriceNotTheCost) {
  // 5 / 105 = 4.76 %, shown as 4.8; measured on the cost it would be 5.0.
  EXPECT_EQ(margin_text(100, 105), "Marża wynikowa: 4.8 %");
  EXPECT_EQ(margin_text(0, 105), "Marża nieznana");
  EXPECT_EQ(price_type("x"), "D");
  EXPECT_EQ(price_type("7"), "7");
}

}  // namespace
}  // namespace qel::sales
