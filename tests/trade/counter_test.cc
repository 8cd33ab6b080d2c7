// upd_par and upd_one: receipt lines of the counter sale posted to stock.
#include "trade/posting/counter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The posting tests build goods, cards and kit components with the helpers, call upd_par and read
// back the OBR lines, the cards and the sum_ variables. Those sums start at 0 in SetUp and add up
// over the lines posted.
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
    // ilosc is the quantity per kit sold: three kits with a 2 here need 6 of the part.
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  void kit(double ind) { goods(ind, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}}); }
  // stan_wz is the value of the whole stock, not a unit price: 3 pieces worth 10 give a unit cost
  // of 3.333.
  void stocked(double ind, double stan, double stan_wz) {
    goods(ind);
    card(ind, {{"stan", Value(stan)}, {"stan_dp", Value(stan)}, {"stan_wz", Value(stan_wz)}});
  }
  Value obr(uint32_t n, const char* field) {
    s().go(n, "OBR");
    return val(s(), "OBR", field);
  }
};

// The receipt's VAT gathered in memory leaves mm_* as count_vat line by
// line does, to the last bit, from sums that were not zero, and touches
// nothing when no line was counted.
TEST_F(CounterPosting, VatTallyLeavesTheSumsAsCountVat) {
  struct Line {
    double il, cr, vt;
  };
  const std::vector<Line> lines = {{1, .05, 23},  {1, .05, 23},    {3, 3.33, 8},    {-2, 10.01, 23},
                                   {2, 5, 0},     {2.5, 1.17, -1}, {1, 9.99, -2},   {4, 2.5, 10},
                                   {1, 3.3, 7.5}, {7, 0.07, 5},    {1, 1e6 / 3, 24}};
  std::vector<std::string> names = {"mm_netto", "mm_vat", "mm_brutto"};
  for (std::string_view r : kRateSuffixes) names.push_back("mm_r" + std::string(r));
  for (int r : kTaxedRates) names.push_back("mm_v" + std::to_string(r));
  // Both ways of counting must begin from the same figures, so this runs before each. The non-zero
  // rate sums show that lines are added to what is already there.
  auto start = [&] {
    for (const std::string& n : names) set_var(cx_, n, Value(0.0));
    set_var(cx_, "mm_r23", Value(100.1));
    set_var(cx_, "mm_v23", Value(23.02));
    set_var(cx_, "mm_rzw", Value(4.4));
    set_var(cx_, "mm_netto", Value(-7.0));  // stale: recomputed by the first line
  };
  auto sums = [&] {
    std::map<std::string, double> out;
    for (const std::string& n : names) out[n] = var_num(cx_, n);
    return out;
  };
  start();
  std::vector<double> line_vat;
  for (const Line& l : lines) line_vat.push_back(count_vat(cx_, l.il, l.cr, l.vt, "M"));
  const auto want = sums();
  start();
  StockVatTally tally(cx_);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(tally.add(lines[i].il, lines[i].cr, lines[i].vt), line_vat[i]) << i;
  tally.write();
  const auto got = sums();
  // The doubles are compared with no tolerance, so a change in the order of additions or in where
  // the tally rounds can fail here.
  for (const std::string& n : names) EXPECT_EQ(got.at(n), want.at(n)) << n;
  start();
  StockVatTally none(cx_);
  none.write();
  EXPECT_EQ(var_num(cx_, "mm_netto"), -7.0) << "no line counted, no total recomputed";
}

TEST_F(CounterPosting, RefusedLinesChangeNothing) {
  stocked(1, 2, 20);
  goods(2);  // no card
  kit(3);    // no card of its own
  // Part 1 has enough stock for this, so what refuses kit 3 is its own missing card.
  component(3, 1, 1);
  kit(4);
  card(4);
  stocked(5, 5, 50);
  stocked(6, 5, 50);
  component(4, 5, 1);
  // Three kits need 3 of part 5, which has 5, and 6 of part 6, which also has 5. The short part
  // comes second, so the whole kit has to be checked before the first part is posted.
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
  // Goods 0 and quantity 0 count as success, so a caller does not take them for a refusal.
  EXPECT_TRUE(upd_par(cx_, 0, 3, 10, 23)) << "nothing to post";
  EXPECT_TRUE(upd_par(cx_, 1, 0, 10, 23)) << "nothing to post";
}

TEST_F(CounterPosting, GoodsAtThreeDecimalAverage) {
  stocked(1, 3, 10);
  ASSERT_TRUE(upd_par(cx_, 1, 1, 5, 23));
  // 10 / 3 rounded to three decimals. The card's value falls to 10 - 3.333 = 6.667, and its new
  // unit cost is 6.667 / 2 = 3.3335, rounded to 3.334.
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
  // Two pieces at 3.334 cost 6.668 against the 6.667 left in value. The card ends at 0 and the
  // -0.001 is booked to roznice_m.
  EXPECT_NEAR(mg(1, "roznice_m"), -0.001, 1e-9) << "what the 3-decimal cost leaves";
  EXPECT_EQ(mg(1, "stan_wz"), 0);
}

// A card handed over by its number is posted where it is; a number that
// is not that goods' card (another's, past the end, 0) is not trusted: the
// card is sought, and a short stock still refuses the line.
TEST_F(CounterPosting, ACardByItsNumberIsCheckedBeforeItIsPosted) {
  stocked(1, 5, 50);
  stocked(2, 5, 20);
  const uint32_t at1 = 1, at2 = 2;
  // The record numbers above follow from the order in which the cards were made; this confirms it
  // for goods 2.
  ASSERT_TRUE(seek_index(s(), "MG", 2));
  ASSERT_EQ(s().recno("MG"), at2);
  struct Case {
    const char* what;
    double ind;
    uint32_t card;
  } cases[] = {{"its own", 1, at1}, {"another's", 1, at2}, {"past the end", 2, 99}, {"none", 2, 0}};
  for (const Case& c : cases) EXPECT_TRUE(upd_par(cx_, c.ind, 1, 10, 23, false, c.card)) << c.what;
  EXPECT_EQ(mg(1, "stan"), 3);
  EXPECT_EQ(mg(2, "stan"), 3);
  EXPECT_FALSE(upd_par(cx_, 1, 4, 10, 23, false, at1)) << "short stock";
  EXPECT_FALSE(upd_par(cx_, 1, 4, 10, 23, false, at2)) << "short stock on the card sought";
  EXPECT_EQ(mg(1, "stan"), 3);
  EXPECT_EQ(mg(2, "stan"), 3);
  EXPECT_EQ(s().reccount("OBR"), 4u);
}

TEST_F(CounterPosting, KitWithComponentsDownTwoLevels) {
  kit(10);
  // One kit in stock against three sold: the stock of the parts decides, not the kit's own.
  card(10, {{"stan", Value(1)}});
  stocked(1, 5, 50);
  stocked(2, 6, 12);
  kit(3);  // a component kit with its own component 4
  // With no stock there is no average to work out, so the line for this part carries the card's
  // cenaz of 7.
  card(3, {{"stan", Value(0)}, {"cenaz", Value(7)}});
  stocked(4, 9, 9);
  component(10, 1, 1);
  component(10, 2, 2);
  component(10, 3, 1);
  component(3, 4, 3);
  ASSERT_TRUE(upd_par(cx_, 10, 3, 100, 23));
  // Quantities multiply down the levels: 3 kits x 1 of kit 3 x 3 of part 4 = 9. The selling price
  // stands on the sold kit's line alone, and the parts carry 0.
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
  // Quantity times unit cost over the part lines: 3*10, 6*2, 3*7 and 9*1, 72 in all. The sold
  // kit's own line has cost 0 and adds nothing.
  EXPECT_EQ(var("sum_z"), 30 + 12 + 21 + 9);
  EXPECT_EQ(var("sum_r"), 300);
}

}  // namespace
}  // namespace qel::trade
