// anal_ind: the turnover groups and their 30-day averages, stock and open
// orders, the block of the products it substitutes (spanning all their
// lines), the search-log counts, and the window offscreen.
#include "catalogue/detail/turnover_analysis.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/detail/turnover_analysis_window.h"
#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/picker_work_cursor.h"

namespace qel::catalogue {
namespace {

// line() and order() write the raw records, and analyse_turnover is then called with the product's
// number. Nothing is cached between calls, so a test may add records and analyse again.
class TurnoverTest : public testing::PickerTest {
 protected:
  // A failed ASSERT leaves just this helper, not the test that called it; the same holds for
  // order().
  void line(double ind, const char* date, const char* kind, double q) {
    ASSERT_TRUE(s().append_blank("OBR"));
    s().replace("OBR", {{"indeks", Value(ind, 0)},
                        {"data", Value(*Date::from_dtos(date))},
                        {"rodzaj", Value(kind)},
                        {"ilosc", Value(q)}});
  }
  // What is still open on a line is ilosc - rez - real, taken as 0 when negative.
  void order(const char* alias, double ind, double ilosc, double rez, double real) {
    ASSERT_TRUE(s().append_blank(alias));
    s().replace(alias, {{"indeks", Value(ind, 0)},
                        {"ilosc", Value(ilosc)},
                        {"rezerwacja", Value(rez)},
                        {"realizacja", Value(real)}});
  }
  // The price list and the search log, as the start-up opens them.
  void search_log(const std::vector<std::pair<const char*, const char*>>& entries) {
    price_list_and_search_log("OC90", true);
    for (auto [status, from] : entries) {
      s().append_blank("SG");
      s().replace(
          "SG", {{"kod_prod", Value("OC90")}, {"status", Value(status)}, {"typ_zap", Value(from)}});
    }
    // OC900 begins with the searched symbol OC90; a comparison by prefix would count this entry
    // too.
    s().append_blank("SG");
    s().replace("SG", {{"kod_prod", Value("OC900")}, {"status", Value("OK")}});
    cx_.vars->set("test_grad", Value(true));
  }
};

// All lines fall on one day, so the period is 1 day and each 30-day average is the sum times 30.
// The line of product 2 on the same day must not enter the sums.
TEST_F(TurnoverTest, GroupsOfOneDayAndTheirAverages) {
  goods(1, {{"kod_prod", Value("OC90")}});
  card(
      1,
      {{"stan", Value(8)}, {"stan_dp", Value(6)}, {"stan_min", Value(2)}, {"stan_max", Value(20)}});
  // Purchases are the 10 of PZ, sales 4 - 1 = 3 and issues the 2 of RW; the outgoing MM and the GW
  // line belong to no group.
  for (auto [kind, q] :
       {std::pair{"PZ", 10.0}, {"FV", 4.0}, {"FV", -1.0}, {"RW", 2.0}, {"MM", -3.0}, {"GW", 7.0}})
    line(1, "20240301", kind, q);
  line(2, "20240301", "PZ", 50);
  // Open orders: a line reserved in full and an over-realised one count 0.
  order("ZMP_O", 1, 5, 1, 1);
  order("ZMP_O", 1, 4, 4, 0);
  order("ZMP_D", 1, 6, 0, 2);
  order("ZMP_D", 1, 3, 0, 5);
  goods(9);
  // CN is moved to another product first, so the check at the end shows that the analysis itself
  // seeks the product it was given.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 9));
  const TurnoverAnalysis a = analyse_turnover(cx_, 1);
  EXPECT_EQ(a.own.zakupy, 10);
  EXPECT_EQ(a.own.sprzedaz, 3) << "a credit note lowers the sales";
  EXPECT_EQ(a.own.rozchody, 2);
  EXPECT_EQ(a.own.days, 1);
  EXPECT_EQ(quantity_text(a.own.per30(a.own.zakupy)), "300.0");
  EXPECT_EQ(quantity_text(a.own.per30(a.own.sprzedaz)), "90.0");
  EXPECT_EQ(quantity_text(a.own.per30(a.own.rozchody)), "60.0");
  EXPECT_EQ(a.own.stan, 8);
  EXPECT_EQ(a.own.stan_dp, 6);
  EXPECT_EQ(a.own.stan_min, 2);
  EXPECT_EQ(a.own.stan_max, 20);
  // 5 - 1 - 1 = 3 from the first line and 4 - 4 = 0 from the second.
  EXPECT_EQ(a.own.zam_o, 3);
  // 6 - 2 = 4; the second line has 3 - 5 = -2 and counts 0, so it doesn't eat into the first.
  EXPECT_EQ(a.own.zam_d, 4);
  EXPECT_EQ(trade::num(s(), "CN", "indeks"), 1) << "CN left on the analysed product";
  EXPECT_EQ(substitutes_line(a.visited), "Ten towar nie jest końcowym zamiennikiem innych towarów");
}

// The sign decides for MM alone among these cases: incoming is a purchase, outgoing nothing. A
// negative FE stays a sale, so that corrections lower the sum.
TEST_F(TurnoverTest, GroupOfEachKind) {
  struct Case {
    const char* kind;
    double q;
    TurnoverGroup g;
  } cases[] = {{"PZ", 1, TurnoverGroup::Purchase}, {"MM", 1, TurnoverGroup::Purchase},
               {"MM", -1, TurnoverGroup::None},    {"FV", 1, TurnoverGroup::Sale},
               {"FE", -1, TurnoverGroup::Sale},    {"DS", 1, TurnoverGroup::Sale},
               {"RW", 1, TurnoverGroup::Issue},    {"DW", 1, TurnoverGroup::Issue},
               {"KM", 1, TurnoverGroup::Issue},    {"WZ", 1, TurnoverGroup::None},
               {"PW", 1, TurnoverGroup::None},     {"ZC", 1, TurnoverGroup::None}};
  for (const Case& c : cases) EXPECT_EQ(turnover_group(c.kind, c.q), c.g) << c.kind << c.q;
}

// Products 2 and 3 name OC90 in zamiennik, one of them in small letters, and both count. Product 4
// names the longer OC900 and stays out with its sale of 100.
TEST_F(TurnoverTest, SubstitutedProductsSpanAllTheirLines) {
  goods(1, {{"kod_prod", Value("OC90")}, {"zamiennik", Value("OC90")}});
  goods(2, {{"kod_prod", Value("OLD-19")}, {"zamiennik", Value("oc90")}});
  goods(3, {{"kod_prod", Value("OLD-23")}, {"zamiennik", Value("OC90")}});
  goods(4, {{"kod_prod", Value("OLD-NO")}, {"zamiennik", Value("OC900")}});
  card(2, {{"stan", Value(1)}, {"stan_dp", Value(1)}});
  card(3, {{"stan", Value(2)}});
  line(2, "20190110", "FV", 6);
  line(2, "20190120", "PZ", 4);
  line(3, "20230105", "FV", 3);
  line(3, "20230114", "RW", 1);
  order("ZMP_O", 3, 2, 0, 0);
  line(4, "20240101", "FV", 100);
  const TurnoverAnalysis a = analyse_turnover(cx_, 1);
  EXPECT_EQ(a.visited, 2) << "the product itself is skipped";
  EXPECT_EQ(substitutes_line(a.visited), "Ilość przeanalizowanych towarów: 2");
  const Turnover& z = a.substituted;
  EXPECT_EQ(z.first, *Date::from_dtos("20190110"));
  EXPECT_EQ(z.last, *Date::from_dtos("20230114"));
  // One period covers both products, the empty years between their lines included: 2019-01-10 to
  // 2023-01-14 is 1466 days counting both ends. Averages are thus spread over the whole span, not
  // over each product's own.
  EXPECT_EQ(z.days, z.last.jdn() - z.first.jdn() + 1);
  EXPECT_EQ(z.sprzedaz, 9);
  EXPECT_EQ(z.zakupy, 4);
  EXPECT_EQ(z.rozchody, 1);
  EXPECT_EQ(z.stan, 3);
  // Card figures add up over the products: 1 from product 2, while product 3 has no stan_dp set.
  EXPECT_EQ(z.stan_dp, 1);
  EXPECT_EQ(z.zam_o, 2);
  EXPECT_EQ(a.own.days, 0) << "no lines of its own";
  // With 0 days there is nothing to divide by, and the average is 0.
  EXPECT_EQ(a.own.per30(5), 0);
}

TEST_F(TurnoverTest, SearchLogCounts) {
  goods(1, {{"kod_prod", Value("OC90")}});
  goods(2, {{"kod_prod", Value("XX")}});
  TurnoverAnalysis a = analyse_turnover(cx_, 1);
  // Checked only where the fixture leaves the flag off; the same texts are tested without this
  // condition further down.
  if (!trade::var_flag(cx_, "test_grad")) {
    EXPECT_EQ(count_text(a.log, a.log.total), "---");
    EXPECT_EQ(a.log.status, "(rejestr s-grad nieaktywny)");
  }
  search_log({{"OK", "ZO"}, {"OK", "F"}, {"NO", "S"}, {"ER", "Z"}, {"NO", "ZO"}, {"ER", "X"}});
  a = analyse_turnover(cx_, 1);
  // The total takes in the two ER entries, which are in neither ok nor no: 2 + 2 + 2 = 6. The two
  // counts by origin come to 4, so they don't add up to the total either.
  EXPECT_EQ(a.log.total, 6);
  EXPECT_EQ(a.log.ok, 2);
  EXPECT_EQ(a.log.no, 2);
  EXPECT_EQ(a.log.store, 3);
  EXPECT_EQ(a.log.service, 1);
  EXPECT_EQ(a.log.status, "");
  EXPECT_EQ(count_text(a.log, a.log.ok), "2");
  // Product 2 has a symbol that was not put on the price list, so it gets a status text and zero
  // counts instead of the dashes used when the log is off.
  a = analyse_turnover(cx_, 2);
  EXPECT_EQ(a.log.status, "(towar nie podlega analizie s-grad)");
  EXPECT_EQ(a.log.total, 0);
  // The flag alone switches the counts off, although the log table is still open and filled.
  cx_.vars->set("test_grad", Value(false));
  a = analyse_turnover(cx_, 1);
  EXPECT_EQ(count_text(a.log, a.log.total), "---");
  EXPECT_EQ(a.log.status, "(rejestr s-grad nieaktywny)");
  // Number 0 stands for no product: the call returns zeros.
  a = analyse_turnover(cx_, 0);
  EXPECT_EQ(a.own.zakupy, 0);
  EXPECT_EQ(a.log.total, 0);
}

TEST_F(TurnoverTest, WindowShowsTheFiguresAndOpensByName) {
  goods(1, {{"kod_prod", Value("OC90")}, {"nazwa", Value("Filtr")}});
  card(1, {{"stan", Value(8)}});
  line(1, "20240301", "PZ", 10);
  line(1, "20240310", "FV", 2);
  std::vector<double> opened;
  stand_in("pok_stany", [&](std::vector<Value>& a) { opened.push_back(a[0].number()); });
  stand_in("pok_tow",
           [&](std::vector<Value>&) { opened.push_back(-trade::num(s(), "CN", "indeks")); });
  TurnoverAnalysisWindow w(cx_, 1);
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.windowTitle(), "Analiza obrotu");
  EXPECT_EQ(w.text_of("lbl_naglowek"), "Analiza obrotu: OC90");
  EXPECT_EQ(w.field("pole_od")->text(), "2024.03.01");
  // 1 to 10 March counts both ends, 10 days, so 10 bought gives 10 / 10 * 30 = 30.0.
  EXPECT_EQ(w.field("pole_dni")->text(), "10");
  EXPECT_EQ(w.field("pole_sr_zakupy")->text(), "30.0");
  EXPECT_EQ(w.field("pole_stan")->text(), "8.0");
  EXPECT_EQ(w.field("z_pole_dni")->text(), "1");
  goods(7);
  // CN is taken off the product behind the window's back. The card procedure reads CN and not its
  // arguments, so -1 below shows that the button seeks product 1 again before the call.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 7));
  w.button("bt_stany")->click();
  w.button("bt_karta")->click();
  EXPECT_EQ(opened, (std::vector<double>{1, -1}));
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.is_open());
}

}  // namespace
}  // namespace qel::catalogue
