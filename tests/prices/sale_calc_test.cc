// The sale-price calculation over DEFC: the gross toggle, the margins, the
// percentage steps, the currency price list, and what a save writes to the
// stock card, the currency row and the document's lines.
#include "prices/sale_calc.h"

#include <gtest/gtest.h>

#include "prices_fixture.h"

namespace qel::prices {
namespace {

class SaleCalcTest : public testing::PricesTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first, because make_defc works on the context it prepares.
    PricesTest::SetUp();
    set("wal_cennik", Value("T"));
    set("std_ncend", Value("N"));
    ASSERT_TRUE(make_defc(cx_));
  }
  void line(double ind, double cenaz, double cenas, double vat) {
    ASSERT_TRUE(s().append_blank("DEFC"));
    s().replace("DEFC", {{"indeks", Value(ind, 0)},
                         {"cenaz", Value(cenaz, 2)},
                         {"cenas", Value(cenas, 2)},
                         {"vat", Value(vat, 0)}});
  }
  // The document's lines: two of item 1, one of item 2.
  void document() {
    s().select(0);
    store::Structure f;
    for (const char* l : {"INDEKS,N,8", "CENAZ,N,17,4", "CENAS,N,17,4"}) {
      store::FieldDef d;
      store::parse_field_line(l, d);
      f.push_back(d);
    }
    ASSERT_TRUE(s().create_cursor("DOK", f));
    // The old price of 5 in all three lines lets a test tell which ones a save has touched;
    // dok_prices returns them in table order.
    for (double ind : {1, 1, 2}) {
      s().append_blank("DOK");
      s().replace("DOK", {{"indeks", Value(ind, 0)}, {"cenas", Value(5, 4)}});
    }
  }
  std::vector<double> dok_prices() {
    std::vector<double> out;
    s().scan(*s().area(s().area_of("DOK")), [&] {
      out.push_back(trade::num(s(), "DOK", "cenas"));
      return true;
    });
    return out;
  }
};

TEST_F(SaleCalcTest, GrossEntrySavesTheNetPriceEverywhere) {
  document();
  line(1, 60, 80, 23);
  SaleCalc c(cx_, "T");
  c.open();
  c.set_gross(true);
  // 80 x 1.23 = 98.40. The gross switch changes what is shown and typed, while the net price stays
  // the one that is stored.
  EXPECT_DOUBLE_EQ(c.cur_pln(), 98.4);
  c.new_pln = 123;
  c.recompute();
  // 123 / 1.23 = 100 net, and the margin is taken on the sale price, not on the cost: (100 - 60) /
  // 100 = 40 percent.
  EXPECT_DOUBLE_EQ(c.net(), 100);
  EXPECT_DOUBLE_EQ(c.margin(), 40);
  EXPECT_TRUE(c.changed());
  c.save();
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 100) << "a card appended with its price";
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEFC", "cenas"), 100);
  // Both lines of item 1 get the new net price and the line of item 2 keeps its 5.
  EXPECT_EQ(dok_prices(), (std::vector<double>{100, 100, 5}));
}

TEST_F(SaleCalcTest, MarginsAndSteps) {
  line(1, 0, 50, -1);
  SaleCalc c(cx_, "N");
  c.open();
  EXPECT_DOUBLE_EQ(c.margin(), 100) << "cost 0";
  c.set_gross(true);
  EXPECT_DOUBLE_EQ(c.cur_pln(), 50) << "exempt is never grossed up";
  c.set_direction(false);
  // Each step works on the price left by the step before: 50 falls to 25, then to 12.5, not to 0
  // as two halves of the starting price would.
  c.change_by(50);
  c.change_by(50);
  EXPECT_DOUBLE_EQ(c.new_pln, 12.5) << "a quarter";
  // With a price of 0 the margin formula would divide by zero, so the margin is set to 0;
  // refresh_list carries the same value into marza2.
  c.new_pln = 0;
  c.recompute();
  EXPECT_DOUBLE_EQ(c.margin(), 0);
  c.refresh_list();
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEFC", "marza2"), 0);
}

TEST_F(SaleCalcTest, TheCurrencyListAndARateOfZero) {
  document();
  goods(2);
  card(2, {{"cenas", Value(40)}});
  ASSERT_TRUE(s().append_blank("DEW"));
  s().replace("DEW", {{"indeks", Value(2, 0)}, {"cenar", Value(10)}, {"waluta", Value("EUR")}});
  ASSERT_TRUE(s().append_blank("TAB_KUR"));
  s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                          {"data", Value(*Date::from_ymd(2024, 3, 1))},
                          {"kurs_sr", Value(4)}});
  line(2, 20, 40, 23);
  s().replace("DEFC", {{"cena_dew", Value(10, 2)}, {"waluta_dew", Value("EUR")}});
  SaleCalc c(cx_, "T");
  c.open();
  EXPECT_TRUE(c.currency_applies());
  // The net price comes from the currency price, 10 EUR x 4 = 40.
  EXPECT_DOUBLE_EQ(c.net(), 40);
  c.new_dew = 12;
  c.set_currency("GBP");  // no rate
  // GBP has no row in TAB_KUR, so the rate is 0 and 12 x 0 gives a net price of 0. The save must
  // then leave both the DEW row and the document's lines alone.
  c.recompute();
  EXPECT_DOUBLE_EQ(c.net(), 0);
  c.save();
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 2));
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenar"), 10) << "no rate: not saved";
  EXPECT_EQ(dok_prices(), (std::vector<double>{5, 5, 5})) << "a net price of 0 is not written";
  // The price is typed again after the save, and with EUR back in force it gives 12 x 4 = 48,
  // which goes to the single line of item 2.
  c.new_dew = 12;
  c.recompute();
  c.save();
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 2));
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenar"), 12);
  EXPECT_EQ(dok_prices(), (std::vector<double>{5, 5, 48}));
  set("std_ncend", Value("T"));
  // The changed std_ncend takes effect when the row is loaded again.
  c.load();
  EXPECT_FALSE(c.currency_applies()) << "the card's price wins under std_ncend";
}

}  // namespace
}  // namespace qel::prices
