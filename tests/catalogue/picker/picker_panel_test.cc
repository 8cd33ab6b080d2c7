// The picker's panel: the margin, the stock card and branch stock of the
// current item, the closure of its substitutes (ZMN_TMP, ten levels), the
// reverse list of the search text (ZM2_TMP, 101 rows from 5 characters up)
// and the search log S_GRAD with its sound.
#include "catalogue/picker/picker_panel.h"

#include <fstream>

#include "catalogue/picker/get_tow_window.h"
#include "catalogue/picker/picker_core.h"
#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"

namespace qel::catalogue {
namespace {

// Checks the margin arithmetic by itself, then the panel that PickerCore builds for the product CN
// stands on. A test adds goods, cards and pairs, opens the core, moves CN with stand and calls
// panel, which returns the item's data and refills two work cursors, the closure of substitutes
// and the reverse list. The tests of the search log add a price list and the log table, then call
// log_search or let the window's search field lose its focus. The core works on the fixture's
// context and is destroyed before it.
TEST(Margin, Texts) {
  struct Case {
    // The margin is the share of the price above the cost: (100 - 80) / 100 = 20.0%. A cost of 0
    // hides it, and a price of 0 or one not above the cost shows the warning. Cost -50 at price 10
    // would be 600% and is held at 99.9%.
    double cost, price;
    const char* shown;  // nullptr: hidden
  } cases[] = {{80, 100, "20.0%"},    {100, 80, "- % !!!"}, {0, 100, nullptr}, {75, 100, "25.0%"},
               {100, 100, "- % !!!"}, {-5, 0, "- % !!!"},   {-50, 10, "99.9%"}};
  for (const Case& c : cases) {
    const auto m = margin_text(c.cost, c.price);
    if (!c.shown)
      EXPECT_FALSE(m) << c.cost;
    else
      EXPECT_EQ(m.value_or("none"), c.shown) << c.cost << " " << c.price;
  }
  // 10 / 3 = 3.33 takes the place of the card's price 9. With no stock there is nothing to divide
  // by, so the 9 stays.
  EXPECT_DOUBLE_EQ(margin_cost(9, 3, 10), 3.33) << "stock value over stock, 2 decimals";
  EXPECT_DOUBLE_EQ(margin_cost(9, 0, 10), 9);
}

class Panel : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    cx_.vars->set("z_ord", Value(2));
    core_ = std::make_unique<PickerCore>(cx_);
  }
  void TearDown() override {
    // Destroyed while the context it was built on still exists; the base takes that down next.
    core_.reset();
    PickerTest::TearDown();
  }
  void open(const char* context = "F") { core_->open(2, context, ""); }
  // The panel describes the current CN record, so this comes after open and before panel. Order 2
  // seeks by producer code.
  void stand(const char* code) {
    ASSERT_TRUE(trade::seek_in(s(), "CN", 2, Value(std::string(code))));
  }
  // Gives the levels in the order the cursor lists its rows, which need not be rising.
  std::vector<double> levels() {
    std::vector<double> out;
    for (const Value& v : column(kClosureCursor, "lev")) out.push_back(v.number());
    return out;
  }
  std::unique_ptr<PickerCore> core_;
};

TEST_F(Panel, ItemWithStockCardAndMargin) {
  // uzup is read by position: the blank first place means no service, then come the layout letter
  // K and the group 07. Rate -1 is shown as (zw), and the info lines are trimmed and joined by
  // line breaks.
  goods(10, {{"kod_prod", Value("A1")},
             {"uzup", Value(" K07")},
             {"vat", Value(-1)},
             {"info_1", Value(" pierwsza ")},
             {"info_2", Value("druga")}});
  // The margin's cost is the stock value over the stock, 320 / 4 = 80. Against the net price 100
  // that makes 20.0%; the gross 123 plays no part.
  card(10, {{"stan", Value(4)},
            {"stan_dp", Value(3)},
            {"stan_wz", Value(320)},
            {"cenas", Value(100)},
            {"cenab", Value(123)}});
  open();
  stand("A1");
  const PanelData p = core_->panel(1, "");
  EXPECT_TRUE(p.found);
  EXPECT_EQ(p.layout_letter, "K");
  EXPECT_EQ(p.discount_group, "07");
  EXPECT_EQ(p.vat_note, "(zw)");
  EXPECT_EQ(p.info.substr(0, 15), "pierwsza\ndruga\n");
  EXPECT_EQ(p.stan_dp, 3);
  EXPECT_EQ(p.margin.value_or(""), "20.0%");
}

TEST_F(Panel, NoStockCardNoMarginAndAServiceNote) {
  // U in the first place of uzup marks a service. No card is added, so the stock must read 0 and
  // the margin must be absent, not zero.
  goods(11, {{"kod_prod", Value("U1")}, {"uzup", Value("U")}});
  open();
  stand("U1");
  const PanelData p = core_->panel(1, "");
  EXPECT_FALSE(p.found);
  EXPECT_EQ(p.stan, 0);
  EXPECT_FALSE(p.margin);
  EXPECT_EQ(p.service_note, "USŁUGA");
}

TEST_F(Panel, TwoWayPairListsTheItemItselfOneLevelDown) {
  goods(1, {{"kod_prod", Value("A")}, {"nazwa", Value("Towar A")}});
  goods(2, {{"kod_prod", Value("B")}, {"nazwa", Value("Towar B")}});
  card(2, {{"stan", Value(5)}, {"stan_dp", Value(4)}, {"stan_wz", Value(50)}});
  // A leads to B at level 0, and B leads back to A at level 1. Each code is listed once, so the
  // circle ends after two rows.
  pair("A", "B", 0, 7);
  pair("B", "A", 0, 9);
  open();
  stand("A");
  core_->panel(1, "");
  EXPECT_EQ(codes(kClosureCursor), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(trade::seek_in(s(), kClosureCursor, 1, Value(std::string("B"))));
  EXPECT_EQ(trade::num(s(), kClosureCursor, "lev"), 0);
  EXPECT_EQ(trade::num(s(), kClosureCursor, "stan_dp"), 4);
  // The card of B gives 50 / 5 = 10, which replaces the 7 of the pair.
  EXPECT_EQ(trade::num(s(), kClosureCursor, "cenaz"), 10)
      << "the card's cost over the pair's price";
  ASSERT_TRUE(trade::seek_in(s(), kClosureCursor, 1, Value(std::string("A"))));
  EXPECT_EQ(trade::num(s(), kClosureCursor, "lev"), 1);
}

TEST_F(Panel, AChainOfTwelvePairsStopsAfterTenFurtherLevels) {
  goods(1, {{"kod_prod", Value("C00")}});
  // Twelve pairs run from C00 to C12. C01 stands at level 0 and C11 at level 10, which makes
  // eleven rows; C12 would need level 11.
  for (int i = 0; i < 12; ++i) {
    char from[8], to[8];
    std::snprintf(from, sizeof from, "C%02d", i);
    std::snprintf(to, sizeof to, "C%02d", i + 1);
    pair(from, to, 3);
  }
  open();
  stand("C00");
  core_->panel(1, "");
  std::vector<std::string> got = codes(kClosureCursor);
  EXPECT_EQ(got.size(), 11u);
  EXPECT_EQ(got.back(), "C11") << "the twelfth substitute is not listed";
  std::vector<double> lev = levels();
  // Sorted here because only the lowest and the highest level matter, not the order of the rows.
  std::sort(lev.begin(), lev.end());
  EXPECT_EQ(lev.front(), 0);
  EXPECT_EQ(lev.back(), 10);
  // Only C00 exists in the catalogue, so the other codes are listed with --- for a name and with
  // what the pair itself holds.
  ASSERT_TRUE(trade::seek_in(s(), kClosureCursor, 1, Value(std::string("C05"))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), kClosureCursor, "nazwa")), "---");
  EXPECT_EQ(trade::num(s(), kClosureCursor, "dostawca"), 3) << "the pair's supplier";
}

TEST_F(Panel, ReverseListFromFiveCharactersAtMost101Rows) {
  goods(1, {{"kod_prod", Value("ITEM")}});
  // 150 pairs whose first codes all have goods, so that the limit of 101 rows, and not a lack of
  // matches, ends the list.
  for (int i = 0; i < 150; ++i) {
    const std::string first = "F" + text::str(i, 3);
    goods(100 + i, {{"kod_prod", Value(first)}});
    pair(first, "SUBST" + text::str(i, 3));
  }
  pair("", "SUBSTX");  // no first code: skipped
  open();
  stand("ITEM");
  // Four characters are too few and leave the list empty; the fifth fills it, in either letter
  // case.
  core_->panel(1, "SUBS");
  EXPECT_EQ(count(kReverseCursor), 0u);
  core_->panel(1, "subst");
  EXPECT_EQ(count(kReverseCursor), 101u);
  cx_.vars->set("z_ord", Value(2));
  // In the code order these four characters emptied the list. In the index order the panel leaves
  // the cursor as it was, so the 101 rows remain.
  core_->choose_order(kOrderIndex);
  core_->panel(1, "SUBS");
  EXPECT_EQ(count(kReverseCursor), 101u) << "the index order keeps what the lists showed";
}

// Each first code once, with its card's stock and the substitute's name; a
// first code without goods is left out.
TEST_F(Panel, ReverseListRowsCarryTheirStock) {
  goods(1, {{"kod_prod", Value("ITEM")}});
  goods(2, {{"kod_prod", Value("FA")}});
  card(2, {{"stan", Value(3)}, {"stan_dp", Value(2)}});
  goods(3, {{"kod_prod", Value("FB")}});
  goods(4, {{"kod_prod", Value("SUBST1")}, {"nazwa", Value("Zamiennik 1")}});
  // FA has two matching substitutes but gets one row, with SUBST1. FB has no card and its
  // substitute no goods, hence the zeros and the empty name. FX is not in the catalogue and drops
  // out.
  pair("FA", "SUBST1");
  pair("FA", "SUBST2");
  pair("FB", "SUBST3");
  pair("FX", "SUBST4");
  open();
  stand("ITEM");
  core_->panel(1, "subst");
  std::vector<std::string> rows;
  for (s().go_top(kReverseCursor); !s().eof(kReverseCursor); s().skip(1, kReverseCursor))
    rows.push_back(text::rtrim(trade::txt(s(), kReverseCursor, "kod_prod")) + " " +
                   text::rtrim(trade::txt(s(), kReverseCursor, "kod_prod_z")) + " " +
                   text::str(trade::num(s(), kReverseCursor, "indeks"), 1) + " " +
                   text::rtrim(trade::txt(s(), kReverseCursor, "nazwa_z")) + " " +
                   text::str(trade::num(s(), kReverseCursor, "stan"), 1) + " " +
                   text::str(trade::num(s(), kReverseCursor, "stan_dp"), 1));
  EXPECT_EQ(rows, (std::vector<std::string>{"FA SUBST1 2 Zamiennik 1 3 2", "FB SUBST3 3  0 0"}));
}

class SearchLog : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    // A main price list and the log, as open_cen_zew leaves them.
    s().select(0);
    // A free work area was selected first, so the new table does not displace one that is open.
    store::Structure st = structure_of({"KOD_PROD,C,20", "NAZWA,C,40"});
    ASSERT_TRUE(s().create(dir_.path() / "cz.dbf", st, "CEN_ZEW"));
    // The key is in upper case, so what is sought in it has to be in upper case too.
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "cz1", "UPPER(kod_prod)"));
    s().append_blank("CEN_ZEW");
    s().replace("CEN_ZEW", {{"kod_prod", Value("PL-77")}});
    // The log may be open already from the data folder; it is created only if it is not.
    if (!trade::is_open(s(), "SG")) {
      s().select(0);
      store::Structure sg =
          structure_of({"MAGAZYN,N,3", "KOD_PROD,C,20", "ILOSC,N,12,3", "STAN,N,12,3", "USER,C,4",
                        "TIME_REJ,T,8", "STATUS,C,2", "TYP_ZAP,C,2"});
      ASSERT_TRUE(s().create(dir_.path() / "S_GRAD.dbf", sg, "SG"));
    }
    // The switch for logging; WhenNothingIsLogged turns it off to show that nothing is written
    // then.
    cx_.vars->set("test_grad", Value(true));
    std::ofstream(dir_.path() / "3.MEM") << "x";
  }
};

TEST_F(SearchLog, ACodeOnlyInThePriceListIsLoggedWithTheSound) {
  open("F");
  core_->search("PL-77");
  core_->panel(1, "PL-77");
  ASSERT_TRUE(core_->log_search("PL-77", false));
  s().go_bottom("SG");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "kod_prod")), "PL-77");
  // The code has no goods and so no stock to record; -999 stands in both quantities.
  EXPECT_EQ(trade::num(s(), "SG", "stan"), -999);
  EXPECT_EQ(trade::num(s(), "SG", "ilosc"), -999);
  EXPECT_EQ(trade::txt(s(), "SG", "status"), "OK");
  EXPECT_EQ(trade::txt(s(), "SG", "typ_zap"), "F ");
  EXPECT_EQ(trade::num(s(), "SG", "magazyn"), 1);
  EXPECT_EQ(core_->sounds_played(), 1);
  // The second argument tells Esc from a loss of focus. Esc skips a text already logged, while a
  // loss of focus writes it once more.
  EXPECT_FALSE(core_->log_search("PL-77", true)) << "Esc does not log the same text again";
  EXPECT_TRUE(core_->log_search("PL-77", false)) << "a focus loss does";
}

TEST_F(SearchLog, WhenNothingIsLogged) {
  // PL-77 is in the price list, so in these contexts it is the context alone that stops the entry.
  for (const char* context : {"X", "ZD", "M"}) {
    PickerCore c(cx_);
    c.open(2, context, "");
    EXPECT_FALSE(c.log_search("PL-77", false)) << context;
  }
  open("F");
  EXPECT_FALSE(core_->log_search("NIEMA", false)) << "not in the price list";
  EXPECT_FALSE(core_->log_search("  ", false));
  core_->choose_order(kOrderName);
  EXPECT_FALSE(core_->log_search("PL-77", false)) << "only the producer-code order logs";
  // Back to the order that logs, so that the next refusal can come only from test_grad.
  core_->choose_order(kOrderCode);
  cx_.vars->set("test_grad", Value(false));
  EXPECT_FALSE(core_->log_search("PL-77", false));
  EXPECT_EQ(core_->sounds_played(), 0);
}

TEST_F(SearchLog, TheSearchFieldLosingTheFocusLogs) {
  auto w = std::make_unique<GetTowWindow>(cx_, std::vector<Value>{Value(1), Value("F")});
  // Counted after the window is open, so anything its opening might add stays out of the
  // comparison.
  const uint32_t before = s().reccount("SG");
  w->search_box()->setText("PL-77");
  // The signal is sent by hand; the test needs no shown window or real change of focus.
  emit w->search_box()->left();
  EXPECT_EQ(s().reccount("SG"), before + 1);
}

}  // namespace
}  // namespace qel::catalogue
