// upd_par and upd_one: receipt lines of the counter sale posted to stock.
#include "trade/posting/counter.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

class CounterPosting : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    set_var(cx_, "tm", Value(*DateTime::from_parts(2024, 3, 5, 12, 0, 0)));
    set_var(cx_, "ne", Value(41));
    set_var(cx_, "dat", Value(*Date::from_ymd(2024, 3, 5)));
    for (const char* n : {"sum_z", "sum_r", "sum_s"}) set_var(cx_, n, Value(0));
  }
  void component(double kit, double part, double qty) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  void kit(double ind) { goods(ind, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}}); }
  void stocked(double ind, double stan, double stan_wz) {
    goods(ind);
    card(ind, {{"stan", Value(stan)}, {"stan_dp", Value(stan)}, {"stan_wz", Value(stan_wz)}});
  }
  Value obr(uint32_t n, const char* field) {
    s().go(n, "OBR");
    return val(s(), "OBR", field);
  }
};

TEST_F(CounterPosting, RefusedLinesChangeNothing) {
  stocked(1, 2, 20);
  goods(2);  // no card
  kit(3);    // no card of its own
  component(3, 1, 1);
  kit(4);
  card(4);
  stocked(5, 5, 50);
  stocked(6, 5, 50);
  component(4, 5, 1);
  component(4, 6, 2);
  struct Case {
    const char* what;
    double ind, szt;
  } cases[] = {{"stock short", 1, 3},
               {"no card", 2, 1},
               {"kit without a card", 3, 1},
               {"a component short", 4, 3}};
  for (const Case& c : cases) EXPECT_FALSE(upd_par(cx_, c.ind, c.szt, 10, 23)) << c.what;
  EXPECT_EQ(s().reccount("OBR"), 0u);
  EXPECT_EQ(mg(1, "stan"), 2);
  EXPECT_EQ(mg(6, "stan"), 5);
  EXPECT_TRUE(upd_par(cx_, 0, 3, 10, 23)) << "nothing to post";
  EXPECT_TRUE(upd_par(cx_, 1, 0, 10, 23)) << "nothing to post";
}

TEST_F(CounterPosting, GoodsAtThreeDecimalAverage) {
  stocked(1, 3, 10);
  ASSERT_TRUE(upd_par(cx_, 1, 1, 5, 23));
  EXPECT_EQ(obr(1, "cenaz").number(), 3.333);
  EXPECT_EQ(obr(1, "rodzaj").text(), "DS");
  EXPECT_EQ(obr(1, "kontrahent").number(), 9999);
  EXPECT_EQ(obr(1, "num_ewid").number(), 41);
  EXPECT_EQ(obr(1, "stan").number(), 2);
  EXPECT_EQ(obr(1, "status").text(), " ");
  EXPECT_EQ(mg(1, "stan"), 2);
  EXPECT_EQ(mg(1, "stan_dp"), 3) << "available stock was taken at the counter";
  EXPECT_NEAR(mg(1, "stan_wz"), 6.667, 1e-9);
  EXPECT_EQ(mg(1, "cenaz"), 3.334);
  EXPECT_EQ(mg(1, "spm"), 1);
  EXPECT_NEAR(var("sum_z"), 3.333, 1e-9);
  EXPECT_EQ(var("sum_s"), 5);
  ASSERT_TRUE(upd_par(cx_, 1, 2, 5, 23));
  EXPECT_EQ(mg(1, "stan"), 0);
  EXPECT_NEAR(mg(1, "roznice_m"), -0.001, 1e-9) << "what the 3-decimal cost leaves";
  EXPECT_EQ(mg(1, "stan_wz"), 0);
}

TEST_F(CounterPosting, KitWithComponentsDownTwoLevels) {
  kit(10);
  card(10, {{"stan", Value(1)}});
  stocked(1, 5, 50);
  stocked(2, 6, 12);
  kit(3);  // a component kit with its own component 4
  card(3, {{"stan", Value(0)}, {"cenaz", Value(7)}});
  stocked(4, 9, 9);
  component(10, 1, 1);
  component(10, 2, 2);
  component(10, 3, 1);
  component(3, 4, 3);
  ASSERT_TRUE(upd_par(cx_, 10, 3, 100, 23));
  struct Line {
    double indeks, ilosc, cenaz, cenar;
    const char* status;
  } lines[] = {{10, 3, 0, 100, "Z"},
               {1, 3, 10, 0, "E"},
               {2, 6, 2, 0, "E"},
               {3, 3, 7, 0, "S"},
               {4, 9, 1, 0, "E"}};
  ASSERT_EQ(s().reccount("OBR"), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    const Line& l = lines[i];
    EXPECT_EQ(obr(i + 1, "indeks").number(), l.indeks);
    EXPECT_EQ(obr(i + 1, "ilosc").number(), l.ilosc) << l.indeks;
    EXPECT_EQ(obr(i + 1, "cenaz").number(), l.cenaz) << l.indeks;
    EXPECT_EQ(obr(i + 1, "cenar").number(), l.cenar) << l.indeks;
    EXPECT_EQ(obr(i + 1, "status").text(), l.status) << l.indeks;
  }
  EXPECT_EQ(mg(10, "stan"), 1) << "the kit's own stock stays";
  EXPECT_EQ(mg(1, "stan"), 2);
  EXPECT_EQ(mg(2, "stan"), 0);
  EXPECT_EQ(mg(3, "stan"), -3) << "a component kit's own card is lowered";
  EXPECT_EQ(mg(4, "stan"), 0);
  EXPECT_EQ(var("sum_z"), 30 + 12 + 21 + 9);
  EXPECT_EQ(var("sum_r"), 300);
}

}  // namespace
}  // namespace qel::trade
