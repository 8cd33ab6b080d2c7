// Sale prices proposed on leaving a receipt line's purchase price: markup
// or margin, the percentages of the item, its discount group or the
// warehouse, the flags of std_param, the display options, CALC.MEM and the
// whole-document "cennik".
#include <filesystem>

#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Each test types a purchase price on a receipt line, leaves the field and checks the sale price,
// the percentages and the calculation panel that follow. Item 7 has 23% VAT and a card of 2 pieces
// worth 19, so its unit cost is 9.50. Flags, percentages and the panel carry over from one step to
// the next within a test, which is why several steps set or close them again.
class PriceProposalTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    param(15, '0');
    goods(7, {{"vat", Value(23)}});
    card(7, {{"stan", Value(2.0)}, {"stan_wz", Value(19.0)}, {"cenaz", Value(9.0)}});
    supplier(123);
    category("PW", 5, "Produkcja");
  }
  // One flag of std_param.
  void param(int pos, char v) {
    std::string p = trade::var_text(cx_, "std_param");
    // Positions count from 1 and a short string is padded with zeros: position 35 in a string of
    // 15 makes it 35 long and sets index 34. The other flags keep their values, so successive
    // calls add up.
    if (static_cast<int>(p.size()) < pos) p.resize(pos, '0');
    p[pos - 1] = v;
    cx_.vars->set("std_param", Value(p));
  }
  // An item chosen and its purchase price typed and left.
  void enter(double price, double ind = 7) {
    d().set("pole_indeks", Value(ind, 0));
    // The item is looked up before the price is typed, because the lookup may also load default
    // percentages that the proposal then uses.
    d().pok_tow(ind);
    d().set("pole_cenar", Value(price));
    d().cenar_left();
  }
};

// Markup: 10 x 1.30 = 13.00, gross 13.00 x 1.23 = 15.99. Margin: 10 / 0.70 = 14.29, gross 17.58.
// The gross is taken from the rounded net; from the unrounded 14.2857 it would be 17.57.
TEST_F(PriceProposalTest, MarkupAndMarginGiveTheirPricesNetAndGross) {
  struct Case {
    bool margin;
    double p, vat, net, gross;
  } cases[] = {
      {false, 30, 23, 13.00, 15.99},
      {true, 30, 23, 14.29, 17.58},
      {false, 30, -1, 13.00, 13.00},  // "zw": no tax on the proposal
  };
  start("PZ.", 123);
  for (const Case& k : cases) {
    d().pok_tow(7);
    d().set("ch_m", Value(k.margin));
    d().set("ch_n", Value(!k.margin));
    // Set after pok_tow, which loads default percentages and would replace this one.
    d().set("pole_prc", Value(k.p));
    d().set("pole_vat", Value(k.vat, 0));
    d().set("pole_cenas", Value(11.0));
    d().set("pole_cenar", Value(10.0));
    d().cenar_left();
    EXPECT_DOUBLE_EQ(d().num("pole_cenas"), k.net);
    EXPECT_DOUBLE_EQ(d().num("pole_new_d"), k.net);
    EXPECT_DOUBLE_EQ(d().num("pole_new_db"), k.gross);
    EXPECT_DOUBLE_EQ(d().num("pole_old"), 11.0);
    EXPECT_TRUE(d().cal_panel);
  }
  // A margin of 100 has no price: the entry keeps its own, the field is red.
  d().set("pole_cenas", Value(11.0));
  // The divisor 1 - 100/100 would be zero, so no price is proposed and the 11.0 stays.
  d().set("pole_prc", Value(100.0));
  d().set("ch_m", Value(true));
  d().set("ch_n", Value(false));
  d().prc_typed(false);
  EXPECT_TRUE(d().c("pole_prc").red);
  d().cenar_left();
  EXPECT_DOUBLE_EQ(d().num("pole_cenas"), 11.0);
  d().set("ch_m", Value(false));
  d().set("ch_n", Value(true));
  // A markup may exceed 100; its upper limit is 1000 inclusive, so 1001 turns red and 1000 clears
  // it.
  d().set("pole_prc", Value(1001.0));
  d().prc_typed(false);
  EXPECT_TRUE(d().c("pole_prc").red);
  d().set("pole_prc", Value(1000.0));
  d().prc_typed(false);
  EXPECT_FALSE(d().c("pole_prc").red);
}

// A 30% markup on 100 is 30 in a price of 130, a margin of 30 / 130 = 23.0769%. The field keeps
// the unrounded figure: going back from the displayed 23.1 would give about 30.04 instead of 30.
TEST_F(PriceProposalTest, SwitchingTheModeTurnsThePercentageIntoItsEquivalent) {
  d().set("pole_prc", Value(30.0));
  d().set("ch_m", Value(true));  // the margin box ticked
  d().mode_box(true);
  EXPECT_FALSE(d().flag("ch_n"));
  EXPECT_NEAR(d().num("pole_prc"), 23.0769, 1e-4);  // shown as 23.1
  d().set("ch_m", Value(false));
  // The argument is true for unticking as well, so it does not carry the new state; that is read
  // from ch_m.
  d().mode_box(true);
  EXPECT_TRUE(d().flag("ch_n"));
  EXPECT_NEAR(d().num("pole_prc"), 30.0, 1e-9);
}

TEST_F(PriceProposalTest, TheBaseIsTheLargerOfPriceAndCostAtPosition35) {
  start("PZ.", 123);
  d().pok_tow(7);
  d().set("pole_prc", Value(30.0));
  enter(8.0);
  EXPECT_EQ(d().c("cal_zak2").caption, "9.50zł");
  // Kept aside because the next cenar_left overwrites pole_cenas. The price gives 8.00 x 1.30 =
  // 10.40; with the flag set, the larger cost gives 9.50 x 1.30 = 12.35.
  const double from_price = d().num("pole_cenas");
  param(35, '1');
  d().set("pole_cenar", Value(8.0));
  d().cenar_left();
  EXPECT_DOUBLE_EQ(from_price, 10.40);
  EXPECT_DOUBLE_EQ(d().num("pole_cenas"), 12.35);
}

TEST_F(PriceProposalTest, TheFlagsOfStdParamChooseWhichKindsGetWhat) {
  param(15, '1');
  start("PW.", 5);
  d().set("pole_prc", Value(77.0));
  enter(10.0);
  EXPECT_EQ(d().num("pole_prc"), 77);  // no default percentages
  EXPECT_FALSE(d().cal_panel);
  EXPECT_EQ(d().num("pole_new_d"), 0);
  start("PZ.", 123);
  enter(10.0);
  EXPECT_EQ(d().num("pole_prc"), 30);  // the warehouse's
  EXPECT_TRUE(d().cal_panel);
  // The panel is still open from the previous entry. Closing it here lets the check further down
  // show that the next entry does not open it.
  d().cal_show(0);
  param(42, '1');
  d().set("pole_prc", Value(77.0));
  enter(10.0);
  EXPECT_EQ(d().num("pole_prc"), 30);  // the defaults are still set
  EXPECT_FALSE(d().cal_panel);
  EXPECT_EQ(d().num("pole_new_d"), 13.0);  // from before: no new proposal
}

// Item 8 has its own percentages. Item 9 has none and takes those of group 05. Group 06 has a zero
// marza_1, so item 10 falls through to the warehouse's 30 and 15, even though the group's marza_1a
// is 12. Item and group percentages count as markup, while the warehouse's follow cal_typ, here a
// margin.
TEST_F(PriceProposalTest, TheItemThenItsGroupThenTheWarehouseGiveThePercentages) {
  goods(8, {{"marza", Value(40.0)}, {"marza_2", Value(20.0)}});
  goods(9, {{"uzup", Value("  05")}});
  goods(10, {{"uzup", Value("  06")}});
  for (auto [g, m] : {std::pair{5, 25.0}, std::pair{6, 0.0}}) {
    ASSERT_TRUE(s().append_blank("RAB_GR"));
    s().replace("RAB_GR", {{"kontrahent", Value(0)},
                           {"indeks", Value(g)},
                           {"marza_1", Value(m)},
                           {"marza_1a", Value(12.0)}});
  }
  cx_.vars->set("cal_typ", Value("M"));
  struct Case {
    double ind, retail, wholesale;
    bool markup;
    const char* source;
  } cases[] = {
      {8, 40, 20, true, "towar"}, {9, 25, 12, true, "grupa (05)"}, {10, 30, 15, false, ""}};
  start("PZ.", 123);
  for (const Case& k : cases) {
    d().pok_tow(k.ind);
    EXPECT_EQ(d().num("pole_prc"), k.retail) << k.ind;
    EXPECT_EQ(d().num("pole_prc_h"), k.wholesale) << k.ind;
    EXPECT_EQ(d().flag("ch_n"), k.markup) << k.ind;
    EXPECT_EQ(d().c("lab_typm").caption, k.source) << k.ind;
  }
}

TEST_F(PriceProposalTest, TheDisplayOptionsStopTheProposalOrOnlyThePanel) {
  start("PZ.", 123);
  d().pok_tow(7);
  d().set("pole_cenas", Value(11.0));
  d().set("pole_cenar", Value(10.0));
  d().cenar_left();
  ASSERT_DOUBLE_EQ(d().num("pole_cenas"), 13.0);
  d().set("ch2", Value(true));
  d().display_option(2);
  EXPECT_EQ(d().num("pole_cenas"), 11.0);  // the price before the proposal
  EXPECT_FALSE(d().flag("ch1"));
  enter(20.0);
  // A proposal would have been 20 x 1.30 = 26, the value that does appear once ch3 is ticked.
  EXPECT_NE(d().num("pole_cenas"), 26.0);
  d().set("ch3", Value(true));
  d().display_option(3);
  EXPECT_EQ(std::vector<bool>({d().flag("ch1"), d().flag("ch2"), d().flag("ch3")}),
            std::vector<bool>({false, false, true}));
  // Closes whatever panel the earlier entries left, so the check after the next entry tells
  // whether that entry opened one.
  d().cal_show(0);
  enter(20.0);
  EXPECT_DOUBLE_EQ(d().num("pole_cenas"), 26.0);
  EXPECT_FALSE(d().cal_panel);
  d().set("ch3", Value(false));
  d().display_option(3);
  EXPECT_TRUE(d().flag("ch1"));
  // A fixed-asset purchase gets no proposal and no panel.
  d().set("ch_wlasne", Value(true));
  d().pok_tow(7);
  // Read after the item lookup and before the price is typed, so the comparison covers the effect
  // of cenar_left alone.
  const double own = d().num("pole_cenas");
  d().set("pole_cenar", Value(30.0));
  d().cenar_left();
  EXPECT_DOUBLE_EQ(d().num("pole_cenas"), own);
  EXPECT_FALSE(d().cal_panel);
}

TEST_F(PriceProposalTest, LeavingAPercentageWritesTheWarehousesCalcFile) {
  d().set("pole_prc", Value(45.0));
  d().set("pole_prc_h", Value(20.0));
  d().set("ch_n", Value(false));
  d().set("ch_m", Value(true));
  d().prc_left();
  EXPECT_EQ(d().focus, "pole_ilosc");
  // These differ from the 45 and the margin just left, so a second desk on the same context can
  // show those two only by reading them back from the file.
  cx_.vars->set("cal_proc", Value(30));
  cx_.vars->set("cal_typ", Value("N"));
  Desk again(cx_);
  ASSERT_TRUE(again.init());
  EXPECT_EQ(again.num("pole_prc"), 45);
  EXPECT_TRUE(again.flag("ch_m"));
  EXPECT_EQ(again.num("pole_prc_h"), 30);  // kept until an item is chosen
}

// The document kind is checked before the lines: RW. is refused for its kind, an empty PZ. for
// having no lines, and neither reaches def_cen. Two lines of the same item stay two rows in DEFC.
TEST_F(PriceProposalTest, CennikRefusesOtherKindsAndHandsEveryLineOver) {
  std::vector<Value> args;
  size_t rows = 0;
  cx_.registry().add("def_cen", [&](Context&, std::vector<Value>& a) {
    args = a;
    rows = s().reccount("DEFC");
    return Value(true);
  });
  category("RW", 6, "Zużycie");
  start("RW.", 6);
  d().cennik();
  EXPECT_EQ(
      last_text(),
      "Możliwość kalkulacji cen sprzedaży jest dostępna tylko dla dokumentów przychodowych...");
  start("PZ.", 123);
  d().cennik();
  EXPECT_EQ(last_text(), "Ten dokument jest pusty, wprowadź najpierw jakieś pozycje...");
  EXPECT_TRUE(args.empty());
  line(7, 1, 10);
  line(7, 2, 8);
  d().cennik();
  EXPECT_EQ(rows, 2u);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0].text(), "T");
  // DEFC is still open after cennik returns, so its first row can be read here.
  s().go_top("DEFC");
  EXPECT_EQ(trade::num(s(), "DEFC", "cenaz"), 10);
  // The row holds a margin rounded to one decimal, although the price came from a 30% markup: 3 /
  // 13 = 23.08, stored as 23.1.
  EXPECT_NEAR(trade::num(s(), "DEFC", "marza"), 23.1, 1e-9);  // (13 - 10) / 13
  EXPECT_EQ(trade::txt(s(), "DEFC", "dew"), "N");
}

}  // namespace
}  // namespace qel::stock::testing
