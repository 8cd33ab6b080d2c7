/*
 * Checks the analysis of one item's turnover and the search for its substitutes. The first test
 * writes OBR records at chosen distances from the fixture clock's date and compares the sums,
 * averages and month labels that analyse_item returns. The second links product codes in ZAMIEN,
 * has fill_substitutes fill ZMN_TMP, and reads that table row by row; create_substitutes has to
 * make the table first.
 */
#include "orders/item_analysis.h"

#include <gtest/gtest.h>

#include "orders/orders_fixture.h"

namespace qel::orders::testing {
namespace {

class ItemAnalysisTest : public OrdersTest {
 protected:
  void turnover(double ind, Date d, const char* kind, double qty, double cost = 2) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(s().append_blank("OBR"));
    s().replace("OBR", {{"indeks", Value(ind, 0)},
                        {"data", Value(d)},
                        {"rodzaj", Value(kind)},
                        {"ilosc", Value(qty, 3)},
                        {"cenaz", Value(cost, 4)}});
  }
};

TEST_F(ItemAnalysisTest, TheTurnoverOfTheLast720Days) {
  const Date today = clock_->now().date();  // 2024-03-05
  stock(100, 4, 3);
  stock(101, 0, 0);
  stock(102, 0, 0);
  // Older than 720 days, so it counts for no sale, yet it still sets the first and last date and
  // makes the span one day.
  turnover(100, today.plus_days(-800), "FV", 5);
  const ItemAnalysis old = analyse_item(cx_, 100);
  EXPECT_EQ(old.od, today.plus_days(-800));
  EXPECT_EQ(old.dd, old.od);
  EXPECT_EQ(old.days, 1);
  EXPECT_EQ(old.sale_q, 0);
  EXPECT_EQ(old.avg_sale, 0);
  EXPECT_TRUE(old.card);

  turnover(101, today.plus_days(-30), "FV", 10);
  turnover(101, today.plus_days(-1), "DS", 5);
  turnover(101, today.plus_days(-10), "PZ", 7);
  const ItemAnalysis two = analyse_item(cx_, 101);
  // Both end days count: from 30 days back to 1 day back is 30 days. Sales are 10 + 5 = 15, with
  // "DS" counted beside "FV". An average of 15.0 is therefore not a daily figure, which would be
  // 0.5. The 7 bought at a cost of 2 make 14.
  EXPECT_EQ(two.days, 30);
  EXPECT_EQ(two.sale_q, 15);
  EXPECT_EQ(two.avg_sale, 15.0);
  EXPECT_EQ(two.buy_q, 7);
  EXPECT_EQ(two.buy_v, 14);

  // A sale this month and an issue five months back: slots 1 and 6.
  turnover(102, *Date::from_ymd(2024, 3, 1), "FR", 2);
  turnover(102, *Date::from_ymd(2023, 10, 20), "RW", 3);
  const ItemAnalysis slots = analyse_item(cx_, 102);
  EXPECT_EQ(slots.month_label(1), "03:2.0");
  EXPECT_EQ(slots.month_label(6), "10:3.0");
  // A month without turnover shows dashes, not 0.0.
  EXPECT_EQ(slots.month_label(2), "02:---,-");

  const ItemAnalysis none = analyse_item(cx_, 999);
  EXPECT_TRUE(none.od.empty());
  EXPECT_EQ(none.days, 0);
  EXPECT_FALSE(none.card);
}

TEST_F(ItemAnalysisTest, SubstitutesAlongTheChain) {
  stock(100, 0, 0);
  // The price expected later is 18 / 6 = 3, the stock value over the stock, and neither the card's
  // own 1.0 nor the 1 in the pair.
  stock(101, 6, 5, {{"cenaz", Value(1.0, 4)}, {"stan_wz", Value(18.0, 4)}});
  auto pair = [&](const char* a, const char* b, double dst, double price) {
    ASSERT_TRUE(s().append_blank("ZAMIEN"));
    s().replace("ZAMIEN", {{"kod_prod", Value(a)},
                           {"kod_prod_z", Value(b)},
                           {"dostawca", Value(dst, 0)},
                           {"cenaz", Value(price, 3)}});
  };
  // The first two pairs form a circle, KP100 to KP101 and back, so the search has to end by
  // itself.
  pair("KP100", "KP101", 0, 1);
  pair("KP101", "KP100", 0, 1);
  pair("KP100", "OBCY", 44, 9.5);
  ASSERT_TRUE(create_substitutes(cx_));
  fill_substitutes(cx_, "KP100", 100);
  std::map<std::string, std::pair<double, double>> got;  // code → level, index
  for (s().go_top("ZMN_TMP"); !s().eof("ZMN_TMP"); s().skip(1, "ZMN_TMP"))
    got[text::rtrim(trade::txt(s(), "ZMN_TMP", "kod_prod"))] = {
        trade::num(s(), "ZMN_TMP", "lev"), trade::num(s(), "ZMN_TMP", "indeks")};
  EXPECT_EQ(got.at("KP101").first, 0);
  EXPECT_EQ(got.at("KP100").first, 1) << "the item itself further down the chain";
  EXPECT_EQ(got.at("OBCY").second, 0) << "no goods card";
  // The loop below has no test for the end of the table. It relies on got.at("KP101") above, which
  // throws when that row is missing.
  s().go_top("ZMN_TMP");
  while (text::rtrim(trade::txt(s(), "ZMN_TMP", "kod_prod")) != "KP101") s().skip(1, "ZMN_TMP");
  EXPECT_EQ(trade::num(s(), "ZMN_TMP", "stan"), 6);
  EXPECT_EQ(trade::num(s(), "ZMN_TMP", "cenaz"), 3);
  // An empty code must also clear the rows left by the previous call.
  fill_substitutes(cx_, "", 100);
  EXPECT_EQ(s().reccount("ZMN_TMP"), 0u);
}

}  // namespace
}  // namespace qel::orders::testing
