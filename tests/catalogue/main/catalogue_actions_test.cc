/*
 * Runs the catalogue's actions on real tables: deleting goods, searching by substring, filtering
 * by supplier, choosing row colours and remarks, and filling the panel of orders and issues. Most
 * tests add goods, put CN on one of them with on(), call the action and then check the tables, the
 * variables and the scripted dialogs. The actions work on the record CN stands on, so the
 * positioning has to come before the call. The deletions also depend on has_status and on the
 * answers queued beforehand.
 */
#include "catalogue/main/catalogue_actions.h"

#include "catalogue/main/item_panel.h"
#include "catalogue/main/main_grid.h"
#include "catalogue_fixture.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

// Gives the user status A by default; the deletion test that needs another status sets it itself.
class ActionsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    set("has_status", Value("A"));
  }
  // Counts the message boxes shown since the test began, so the figure adds up over several calls.
  // Other kinds of dialog are not counted.
  size_t boxes() {
    size_t n = 0;
    for (const ui::Shown& sh : dialogs().shown()) n += sh.kind == ui::Shown::Kind::Message;
    return n;
  }
  // A stock card of goods `ind` in warehouse 2, through a handle of its own.
  void card2(double ind, double stan) {
    add("MAG_02/MAGAZYN.DBF", {{"indeks", Value(ind, 0)}, {"stan", Value(stan)}});
  }
};

// The only stock card lies in warehouse 2, not in the open warehouse 1. Yes is already queued, so
// the refusal comes from the stock of 4 and not from an answer.
TEST_F(ActionsTest, DeletionIsRefusedWhileAnyWarehouseHoldsStock) {
  goods(1);
  card2(1, 4);
  s().unlock("CN");
  ASSERT_TRUE(on(1));
  dialogs().answer(ui::Answer::Yes);
  EXPECT_FALSE(delete_item(cx_));
  EXPECT_EQ(dialogs().last().text, "Towar ma niezerowy stan, rozumiem, że to był żart?");
  EXPECT_TRUE(on(1));
}

TEST_F(ActionsTest, DeletionWithoutAStockCardAsksOnlyTheQuestion) {
  goods(2);
  s().unlock("CN");
  ASSERT_TRUE(on(2));
  dialogs().answer(ui::Answer::No);
  EXPECT_FALSE(delete_item(cx_));
  // Checks that No kept the goods and also puts CN back on them for the second call. The two calls
  // show one box each, hence 2 in all.
  EXPECT_TRUE(on(2));
  dialogs().answer(ui::Answer::Yes);
  EXPECT_TRUE(delete_item(cx_));
  EXPECT_EQ(boxes(), 2u);
  EXPECT_FALSE(on(2));
}

TEST_F(ActionsTest, DeletionOfAnEmptyCardByAUserWithC) {
  goods(3);
  card(3);
  s().unlock("CN");
  s().unlock("MG");
  set("has_status", Value("AC"));
  ASSERT_TRUE(on(3));
  dialogs().answer(ui::Answer::Yes);
  EXPECT_TRUE(delete_item(cx_));
  // NaN means that no card is found any more: the empty card goes together with its goods.
  EXPECT_TRUE(std::isnan(mg(3, "stan")));
  set("has_status", Value("S"));  // others: nothing happens
  goods(4);
  ASSERT_TRUE(on(4));
  EXPECT_FALSE(delete_item(cx_));
  // The count is still the 1 box of the first deletion, so a user with status S is not even asked.
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(ActionsTest, SubstringSearchWalksThroughTheMatchesAndStartsAgain) {
  goods(10, {{"nazwa", Value("Filtr oleju")}});
  goods(11, {{"nazwa", Value("Pompa")}, {"info_3", Value("z filtrem")}});
  goods(12, {{"nazwa", Value("Inne")}});
  store::WorkArea* wa = s().area("CN");
  // Order 1 walks CN by index, which fixes the sequence of hits as 10, then 11. Goods 11 match
  // only through info_3, and the capital in "Filtr" does not matter.
  s().set_order(*wa, 1);
  EXPECT_TRUE(substring_search(cx_, "filtr", true));
  EXPECT_EQ(cn_index(), 10);
  EXPECT_TRUE(substring_search(cx_, "filtr", false));
  EXPECT_EQ(cn_index(), 11);
  // With false the search goes on after the current item. A miss puts CN back on 11, and true then
  // starts from the top again.
  EXPECT_FALSE(substring_search(cx_, "filtr", false));
  EXPECT_EQ(cn_index(), 11);  // the item stays
  EXPECT_TRUE(substring_search(cx_, "filtr", true));
  EXPECT_EQ(cn_index(), 10);
}

TEST_F(ActionsTest, SupplierFilterLiesOnTheSharedCatalogue) {
  goods(20, {{"dostawca", Value(7, 0)}});
  goods(21, {{"dostawca", Value(8, 0)}});
  goods(22, {{"dostawca", Value(7, 0)}});
  ASSERT_TRUE(on(20));
  // The supplier is taken from the current goods, number 20, which gives 7. While the filter is
  // on, a walk through CN meets only 20 and 22.
  EXPECT_EQ(supplier_filter_on(cx_), 7);
  EXPECT_EQ(var("glob_dostawca"), 7);
  std::vector<double> seen;
  for (const Value& v : column("CN", "indeks")) seen.push_back(v.number());
  EXPECT_EQ(seen, (std::vector<double>{20, 22}));
  supplier_filter_off(cx_);
  EXPECT_EQ(count("CN"), 3u);
  EXPECT_EQ(var("glob_dostawca"), 0);
}

TEST_F(ActionsTest, RowColours) {
  // The members follow the order of row_colour's arguments. The first case sets "U" along with
  // values that give yellow or gray in later cases, and cyan still wins; the last case sets
  // nothing and gets the default light grey.
  struct Case {
    const char *uzup, *s1;
    double m2;
    const char *bt, *bm, *bl, *zam, *s5;
    QColor colour;
  } cases[] = {
      {"U", "B", 1, "T", "", "", "X", "1", Qt::cyan},
      {"", "P", 0, "T", "", "", "", "", Qt::yellow},
      {"", "", 0.5, "", "", "", "", "", Qt::yellow},
      {"", "", 0, "", "T", "", "", "", Qt::gray},
      {"", "", 0, "", "", "", "SUB", "", Qt::gray},
      {"", "", 0, "", "", "", "", "", QColor(240, 240, 240)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(row_colour(cx_, c.uzup, c.s1, c.m2, c.bt, c.bm, c.bl, c.zam, c.s5), c.colour)
        << c.uzup << c.s1 << c.m2;
  set("kol_3r", Value(300));
  set("kol_3g", Value(10));
  set("kol_3b", Value(-5));
  // The last argument "3" selects the kol_3r, kol_3g and kol_3b settings, and each part is held to
  // 0..255: 300 becomes 255, 10 stays and -5 becomes 0.
  EXPECT_EQ(row_colour(cx_, "", "", 0, "", "", "", "", "3"), QColor(255, 10, 0));
  EXPECT_EQ(remark("M"), "cena sztywna wg marży");
  EXPECT_EQ(remark_m("U", "B"), "użytkowe bubel");
  EXPECT_EQ(vat_text(-1), "zw");
  EXPECT_EQ(vat_text(-2), "np");
  EXPECT_EQ(vat_text(23), "23 %");
}

TEST_F(ActionsTest, PanelKeepsTheNewest200LinesPerSource) {
  goods(30, {{"kod_prod", Value("P30")}, {"nazwa", Value("Panel")}});
  // Makes 250 orders, one a day from 2023-01-01, of which the newest 200 are kept. The last has 2
  // of 2 realised, the others 1 of 2.
  for (int i = 0; i < 250; ++i)
    add("MAG_01/ZAM_PARO.DBF", {{"indeks", Value(30, 0)},
                                {"data", Value(Date::from_ymd(2023, 1, 1)->plus_days(i))},
                                {"ilosc", Value(2)},
                                {"realizacja", Value(i == 249 ? 2 : 1)}});
  // This issue is older than every order. It stays because the limit applies to each source
  // separately, giving 200 + 1 = 201 lines, and it comes last because the newest lines are on top.
  add("MAG_01/WYD_PART.DBF", {{"indeks", Value(30, 0)},
                              {"data", Value(*Date::from_ymd(2022, 1, 1))},
                              {"ilosc", Value(1)}});
  ASSERT_TRUE(on(30));
  EXPECT_EQ(panel_item_label(cx_), "[30 - P30]  Panel");
  ASSERT_TRUE(orders_and_issues(cx_, 30));
  EXPECT_EQ(count("REZ_POK"), 201u);
  s().go_top("REZ_POK");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REZ_POK", "status")), "archiwalne");  // fully realised
  s().skip(1, "REZ_POK");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REZ_POK", "status")), "niezrealizowane");
  s().go_bottom("REZ_POK");
  EXPECT_EQ(trade::val(s(), "REZ_POK", "data").date(), *Date::from_ymd(2022, 1, 1));
}

}  // namespace
}  // namespace qel::catalogue
