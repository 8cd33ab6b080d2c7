// VAT per rate computed on each rate's sum.
#include "trade/documents/vat.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

class CountVat : public testing::TradeTest {};

TEST_F(CountVat, LinesAtEachRate) {
  struct Line {
    double il, cr, vt;
    double line_vat;
  };
  struct Case {
    const char* what;
    std::vector<Line> lines;
    const char* rate_var;
    double rate_net, rate_vat, netto, vat;
  } cases[] = {
      {"VAT on the sum",
       {{1, .05, 23, .01}, {1, .05, 23, .01}, {1, .05, 23, .01}},
       "23",
       .15,
       .03,
       .15,
       .03},
      {"small lines", {{1, .02, 23, 0}, {1, .02, 23, 0}}, "23", .04, .01, .04, .01},
      {"correction", {{-2, 10, 23, -4.6}}, "23", -20, -4.6, -20, -4.6},
      {"8", {{3, 3.33, 8, .8}}, "8", 9.99, .8, 9.99, .8},
      {"5", {{1, 10.01, 5, .5}}, "5", 10.01, .5, 10.01, .5},
      {"0", {{2, 5, 0, 0}}, "0", 10, -1, 10, 0},
      {"exempt", {{2, 5, -1, 0}}, "zw", 10, -1, 10, 0},
      {"not subject", {{2, 5, -2, 0}}, "np", 10, -1, 10, 0},
      {"outside the list", {{2, 5, 10, 0}}, "23", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    init_spr(cx_);
    for (const Line& l : c.lines)
      EXPECT_EQ(count_vat(cx_, l.il, l.cr, l.vt, "S"), l.line_vat) << c.what;
    EXPECT_DOUBLE_EQ(var((std::string("ff_r") + c.rate_var).c_str()), c.rate_net) << c.what;
    if (c.rate_vat != -1) {  // -1: the rate has no VAT variable
      EXPECT_DOUBLE_EQ(var((std::string("ff_v") + c.rate_var).c_str()), c.rate_vat) << c.what;
    }
    EXPECT_DOUBLE_EQ(var("ff_netto"), c.netto) << c.what;
    EXPECT_DOUBLE_EQ(var("ff_vat"), c.vat) << c.what;
    EXPECT_DOUBLE_EQ(var("ff_brutto"), c.netto + c.vat) << c.what;
    EXPECT_EQ(var("mm_netto"), 0) << c.what;
  }
}

TEST_F(CountVat, SetChosenByTheLineTable) {
  EXPECT_EQ(count_vat(cx_, 1, 100, 23, "M"), 23);
  EXPECT_EQ(var("mm_v23"), 23);
  ASSERT_TRUE(data::open_dok(cx_, 1, "M"));
  EXPECT_EQ(count_vat(cx_, 1, 100, 8, std::nullopt), 8);
  EXPECT_EQ(var("mm_v8"), 8);
  EXPECT_EQ(var("mm_brutto"), 231);
  EXPECT_EQ(var("ff_brutto"), 0);
}

TEST_F(CountVat, TotalsTakeWhatAWindowWroteIntoARate) {
  cx_.vars->set("ff_r8", Value(100.0));
  cx_.vars->set("ff_v8", Value(8.0));
  count_vat(cx_, 1, 10, 23, "F");
  EXPECT_DOUBLE_EQ(var("ff_netto"), 110);
  EXPECT_DOUBLE_EQ(var("ff_vat"), 10.3);
}

}  // namespace
}  // namespace qel::trade
