// The product views over what the trade engine posted on a verified data
// folder with two warehouses: receipts through upd_mg with their turnover
// lines as the receipt document writes them, a sale through sprzed_one_el,
// open orders in both warehouses; then pok_stany, anal_ind and hist_kor
// over them. hist_kor's rewrite from the beginning gives the card back as
// posting left it.
#include <gtest/gtest.h>

#include "catalogue/detail/product_stocks.h"
#include "catalogue/detail/stock_history.h"
#include "catalogue/detail/turnover_analysis.h"
#include "catalogue/picker/picker_fixture.h"
#include "data/open/open_tables.h"
#include "platform/ui/windowless.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"

namespace qel::catalogue {
namespace {

class StockViewsScenario : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    cx_.vars->set("nmg_01", Value("Główny"));
    cx_.vars->set("nmg_02", Value("Filia"));
    goods(30, {{"kod_prod", Value("PAS-30")}, {"nazwa", Value("Pasek")}, {"vat", Value(23)}});
  }
  // A receipt: the card through the engine, the turnover line as the document writes it.
  void receipt(const char* date, double q, double cost) {
    cx_.vars->set("cen_zak", Value(0));
    trade::MgLine line;
    line.rdz = "PZ.";
    line.ind = 30;
    line.szt = q;
    line.cz = cost;
    ASSERT_TRUE(trade::upd_mg(cx_, line));
    ASSERT_TRUE(s().append_blank("OBR"));
    s().replace("OBR", {{"indeks", Value(30)},
                        {"data", Value(*Date::from_dtos(date))},
                        {"rodzaj", Value("PZ")},
                        {"ilosc", Value(q)},
                        {"cenaz", Value(cost)},
                        {"stan", Value(mg(30, "stan"))}});
  }
  void sale(const char* date, double q, double price) {
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
    cx_.vars->set("test_keb", Value(false));
    cx_.vars->set("ex", Value(false));
    cx_.vars->set("un", Value(false));
    cx_.vars->set("ff_data", Value(*Date::from_dtos(date)));
    cx_.vars->set("ne", Value(17));
    cx_.vars->set("tm", Value(*DateTime::from_parts(2024, 3, 4, 10, 0, 5)));
    for (const char* n : {"sb", "lp"}) cx_.vars->set(n, Value(1));
    cx_.vars->set("ktr", Value(44));
    cx_.vars->set("cen_zak", Value(0));
    ASSERT_TRUE(s().append_blank("FAK"));
    s().replace("FAK", {{"indeks", Value(30)}, {"ilosc", Value(q)}, {"cenar", Value(price)}});
    trade::sprzed_one_el(cx_, trade::SalesLine{"FV", 30, q, 0, price, price, 0, "PLN", ""});
  }
  void order(const char* alias, double q, double real) {
    ASSERT_TRUE(s().append_blank(alias));
    s().replace(alias, {{"indeks", Value(30)}, {"ilosc", Value(q)}, {"realizacja", Value(real)}});
  }
};

TEST_F(StockViewsScenario, WindowsOverPostedDocuments) {
  receipt("20240201", 3, 1.00);
  receipt("20240215", 3, 1.01);
  sale("20240304", 2, 2.50);
  order("ZMP_O", 5, 1);
  order("ZMP_D", 10, 0);
  ASSERT_TRUE(data::open_mag(cx_, 2, true));
  receipt("20240302", 7, 2.00);
  order("ZMP_O", 1, 0);
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
  ASSERT_EQ(mg(30, "stan"), 4);
  const double posted_wz = mg(30, "stan_wz"), posted_cenaz = mg(30, "cenaz");

  ASSERT_TRUE(build_product_stocks(cx_, 30));
  std::vector<std::vector<double>> rows;
  for (s().go_top(kWarehouseStocks); !s().eof(kWarehouseStocks); s().skip(1, kWarehouseStocks))
    rows.push_back(
        {trade::num(s(), kWarehouseStocks, "magazyn"), trade::num(s(), kWarehouseStocks, "stan"),
         trade::num(s(), kWarehouseStocks, "zam_o"), trade::num(s(), kWarehouseStocks, "zam_d")});
  EXPECT_EQ(rows, (std::vector<std::vector<double>>{{1, 4, 4, 10}, {2, 7, 1, 0}}));
  EXPECT_EQ(var("mag_akt"), 1);

  const TurnoverAnalysis a = analyse_turnover(cx_, 30);
  EXPECT_EQ(a.own.zakupy, 6);
  EXPECT_EQ(a.own.sprzedaz, 2) << "the engine's sales line";
  EXPECT_EQ(a.own.days, 33);
  EXPECT_EQ(a.own.stan, 4);
  EXPECT_EQ(a.own.zam_o, 4);
  EXPECT_EQ(a.own.zam_d, 10);

  ASSERT_TRUE(trade::seek_index(s(), "CN", 30));
  StockHistory h;
  ASSERT_TRUE(open_stock_history(cx_, h));
  EXPECT_TRUE(h.beginning_allowed);
  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Beginning, true));
  EXPECT_EQ(h.stan_new, 4);
  EXPECT_EQ(mg(30, "stan"), 4);
  EXPECT_NEAR(mg(30, "stan_wz"), posted_wz, 1e-9);
  EXPECT_NEAR(mg(30, "cenaz"), posted_cenaz, 1e-9) << "averages at 4 decimals, as posted";
  EXPECT_EQ(mg(30, "cenad"), 1.01);
}

// Without a display each procedure does its opening's work and returns, the
// window closed with its work table; a modeless pok_opc stays open.
TEST_F(StockViewsScenario, ProceduresWithoutADisplay) {
  receipt("20240201", 3, 1.00);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 30));
  ui::set_windowless(true);
  std::vector<bool> ran;
  for (const char* name : {"pok_stany", "anal_ind", "hist_kor", "pok_opc"}) {
    std::vector<Value> args{Value(30)};
    ran.push_back((*cx_.registry().find(name))(cx_, args).logical());
  }
  ui::set_windowless(false);
  EXPECT_EQ(ran, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(trade::is_open(s(), kWarehouseStocks));
  EXPECT_FALSE(trade::is_open(s(), kHistoryLines));
  EXPECT_EQ(mg(30, "stan"), 3) << "nothing written";
  EXPECT_EQ(trade::num(s(), "CN", "indeks"), 30);
}

}  // namespace
}  // namespace qel::catalogue
