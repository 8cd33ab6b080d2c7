// Sales lines: available stock, kits the stock allows, the document check and
// the posting of one line.
#include "trade/posting/sales_line.h"

#include <gtest/gtest.h>

#include "shell/settings/std_param.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/batches.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class SalesLines : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
  }
  void component(double kit, double part, double qty) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  void line(double ind, double il, double cenar, const char* status = "", const char* kt = "") {
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(il)},
                                    {"cenar", Value(cenar)},
                                    {"status", Value(status)},
                                    {"kontr_kat", Value(kt)}}));
  }
  void batch(double ind, double q, double cost, const char* kt) {
    ASSERT_TRUE(s().append_blank("DSP"));
    ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(ind, 0)},
                                    {"weszlo", Value(q)},
                                    {"weszlo_l", Value(q)},
                                    {"stan", Value(q)},
                                    {"stan_l", Value(q)},
                                    {"cenaz", Value(cost)},
                                    {"kontr_kat", Value(kt)}}));
  }
};

TEST_F(SalesLines, AvailableStockStaysBetweenZeroAndBookStock) {
  struct Case {
    const char* what;
    double stan, dp, il, dp_after;
  } cases[] = {
      {"reserve more than available", 10, 3, 5, 0},
      {"release up to book stock", 10, 0, -5, 5},
      {"release only the reserved part", 10, 8, -4, 10},
      {"reserve at a negative available stock", 10, -1, 2, 0},
  };
  double ind = 0;
  for (const Case& c : cases) {
    card(++ind,
         {{"stan", Value(c.stan)}, {"stan_dp", Value(c.dp)}, {"stan_wz", Value(c.stan * 2)}});
    EXPECT_EQ(zdejm_stan_dp(cx_, ind, c.il), 2) << c.what;
    EXPECT_EQ(mg(ind, "stan_dp"), c.dp_after) << c.what;
  }
  EXPECT_EQ(zdejm_stan_dp(cx_, 99, 1), 0) << "no card";
}

TEST_F(SalesLines, ProductionKitReservesItsComponents) {
  goods(1, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  goods(2);
  goods(3, {{"uzup", Value("U")}});
  card(2, {{"stan", Value(4)}, {"stan_dp", Value(4)}, {"stan_wz", Value(10)}});
  component(1, 2, 2);
  component(1, 3, 1);
  EXPECT_DOUBLE_EQ(zdejm_stan_dp(cx_, 1, 3), 5);
  EXPECT_EQ(mg(2, "stan_dp"), -2) << "no floor for components";
  goods(5, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  EXPECT_EQ(zdejm_stan_dp(cx_, 5, 3), 0);
}

TEST_F(SalesLines, PositionTwelveOfStdParamGivesProductionKitsStockOfTheirOwn) {
  struct Case {
    char flag;
    double kit_dp, part_dp;
    const char* shown;
  } cases[] = {
      {'1', 3, 10, "(3.00)/5.00"},
      {'0', 5, 6, " zestaw (P)"},
  };
  double kit = 1;
  for (const Case& c : cases) {
    const double part = kit + 1;
    goods(kit, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
    goods(part);
    component(kit, part, 2);
    card(kit, {{"stan", Value(5)}, {"stan_dp", Value(5)}});
    card(part, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
    std::string p = shell::settings::complete_std_param("");
    p[11] = c.flag;
    set_var(cx_, "std_param", Value(p));
    shell::settings::derive_std_flags(cx_);
    zdejm_stan_dp(cx_, kit, 2);
    EXPECT_EQ(mg(kit, "stan_dp"), c.kit_dp) << c.flag;
    EXPECT_EQ(mg(part, "stan_dp"), c.part_dp) << c.flag;
    EXPECT_EQ(test_stan(cx_, kit, "D"), c.shown) << c.flag;
    kit += 2;
  }
}

TEST_F(SalesLines, KitsTheStockAllows) {
  // production kit 1 = 1 of A(2) + 3 of B(3); own stock 2, available 1
  goods(1, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  goods(2);
  goods(3);
  card(1, {{"stan", Value(2)}, {"stan_dp", Value(1)}});
  card(2, {{"stan", Value(7)}, {"stan_dp", Value(5)}});
  card(3, {{"stan", Value(10)}, {"stan_dp", Value(9)}});
  component(1, 2, 1);
  component(1, 3, 3);
  // assembled kit 4 whose only component is a service; kit 5 without rows;
  // kit 6 with a component lacking a goods card
  goods(4, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  goods(7, {{"uzup", Value("U")}});
  component(4, 7, 1);
  goods(5, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  goods(6, {{"zestaw", Value("Z")}, {"typ_zest", Value("D")}});
  component(6, 2, 1);
  component(6, 8, 1);
  struct Case {
    double kit, sstk, sstp;
  } cases[] = {{1, 5, 4}, {4, 9999999, 9999999}, {5, 0, 0}, {6, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ask_stan_zest(cx_, c.kit), std::min(c.sstk, c.sstp)) << c.kit;
    EXPECT_EQ(var("sstk"), c.sstk) << c.kit;
    EXPECT_EQ(var("sstp"), c.sstp) << c.kit;
  }
}

TEST_F(SalesLines, DocumentCheckCollectsEveryProblem) {
  goods(1);
  goods(2);
  goods(3, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  card(1, {{"stan", Value(5)}});
  card(2, {{"stan", Value(1)}});
  card(3, {{"stan", Value(2)}});
  component(3, 2, 5);
  line(1, 4, 0);   // no price, stock enough
  line(3, 2, 10);  // kit held in stock: components unchecked
  EXPECT_TRUE(check_ktrk(cx_, "FAK"));
  EXPECT_EQ(cx_.vars->get("error_ktrk").text(),
            "indeks: 1 - niezdefiniowana cena sprzedaży... (sztuk: 4.00) \r\n");
  line(2, 3, 10);
  EXPECT_FALSE(check_ktrk(cx_, "FAK", "FV"));
  EXPECT_EQ(cx_.vars->get("error_ktrk").text(),
            "indeks: 1 - niezdefiniowana cena sprzedaży... (sztuk: 4.00) \r\n"
            "indeks: 2 - brak w magazynie... (sztuk: 3.00) \r\n");
}

TEST_F(SalesLines, StockTestPerKind) {
  goods(1);
  card(1, {{"stan", Value(2)}});
  struct Case {
    const char* tpd;
    double il;
    bool ok;
  } cases[] = {{"FV", 3, false},  {"FV", 2, true},   {"PZ.", -3, false}, {"PZ.", 3, true},
               {"RWK", 3, false}, {"RW.", -5, true}, {"ZL.", 9, true}};
  for (const Case& c : cases)
    EXPECT_EQ(check_kt_one(cx_, 1, c.il, "", c.tpd), c.ok) << c.tpd << c.il;
}

TEST_F(SalesLines, ContractBatchesMustCoverAnInvoiceLine) {
  cx_.vars->set("test_keb", Value(true));
  goods(1);
  card(1, {{"stan", Value(20)}});
  batch(1, 5, 1, "XYZ0001");
  batch(1, 3, 1, "ABC0001");
  EXPECT_TRUE(check_kt_one(cx_, 1, 3, "ABC0001", "FV"));
  EXPECT_FALSE(check_kt_one(cx_, 1, 4.5, "ABC0001", "FV"));
  EXPECT_EQ(cx_.vars->get("error_ktrk").text(),
            "indeks: 1 - brak kontraktu: [ABC0001]  w historii dostaw  (sztuk: 1.50) \r\n");
}

TEST_F(SalesLines, PostingALine) {
  struct Case {
    const char* what;
    bool contracts, export_sale;
    double cost, obr_vat, left_xyz, left_plain;
  } cases[] = {
      {"average cost, batches after", false, false, 2.5, 23, 3, 2},
      {"contract batch cost first", true, false, 4, 23, 0, 5},
      {"export writes VAT 0", false, true, 2.5, 0, 3, 2},
  };
  double ind = 0;
  for (const Case& c : cases) {
    ++ind;
    cx_.vars->set("test_keb", Value(c.contracts));
    cx_.vars->set("ex", Value(c.export_sale));
    cx_.vars->set("un", Value(false));
    cx_.vars->set("ff_data", Value(*Date::from_ymd(2024, 3, 5)));
    cx_.vars->set("ne", Value(17));
    cx_.vars->set("tm", Value(*DateTime::from_parts(2024, 3, 5, 10, 0, 5)));
    for (const char* n : {"sb", "lp"}) cx_.vars->set(n, Value(1));
    cx_.vars->set("ktr", Value(44));
    goods(ind, {{"vat", Value(23)}});
    card(ind, {{"stan", Value(8)}, {"stan_dp", Value(5)}, {"stan_wz", Value(20)}});
    batch(ind, 5, 2, "");  // oldest, no contract
    batch(ind, 3, 4, "XYZ0001");
    line(ind, 3, 9, "", "XYZ0001");
    s().replace("FAK", {{"dokument", Value("ZAM-7")}});
    EXPECT_DOUBLE_EQ(sprzed_one_el(cx_, SalesLine{"FV", ind, 3, 0, 9, 12, 0, "PLN", ""}), c.cost)
        << c.what;
    EXPECT_EQ(mg(ind, "stan"), 5) << c.what;
    EXPECT_EQ(mg(ind, "stan_dp"), 5) << c.what << ": taken at entry";
    EXPECT_DOUBLE_EQ(mg(ind, "stan_wz"), 20 - 3 * c.cost) << c.what;
    ASSERT_EQ(s().reccount("OBR"), ind);
    s().go(static_cast<uint32_t>(ind), "OBR");
    EXPECT_EQ(num(s(), "OBR", "cenaz"), c.cost) << c.what;
    EXPECT_EQ(num(s(), "OBR", "vat"), c.obr_vat) << c.what;
    EXPECT_EQ(num(s(), "OBR", "stan"), 5) << c.what;
    EXPECT_EQ(num(s(), "OBR", "num_ewid"), 17) << c.what;
    EXPECT_EQ(txt(s(), "OBR", "wg_zam").substr(0, 6), "ZAM-7 ") << c.what;
    EXPECT_EQ(txt(s(), "OBR", "kontr_kat"), "XYZ0001") << c.what;
    EXPECT_EQ(test_ktk(cx_, ind, "XYZ0001"), c.left_xyz) << c.what;
    EXPECT_EQ(test_ktk(cx_, ind, "       "), c.left_plain) << c.what;
  }
}

// The goods read for the line are the ones its stock card is posted by.
TEST_F(SalesLines, TheLinesGoodsDecideWhatItsCardGives) {
  struct Case {
    const char* what;
    Fields goods;
    double stan;  // of 8, after 3 sold
  } cases[] = {
      {"goods", {}, 5},
      {"a service holds no stock", {{"uzup", Value("U")}}, 8},
      {"a kit K sells none of its own", {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}}, 8},
      {"a kit D sells none of its own", {{"zestaw", Value("Z")}, {"typ_zest", Value("D")}}, 8},
      {"a production kit does", {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}}, 5},
  };
  double ind = 0;
  for (const Case& c : cases) {
    ++ind;
    goods(ind, c.goods);
    card(ind, {{"stan", Value(8)}, {"stan_dp", Value(8)}, {"stan_wz", Value(16)}});
    line(ind, 3, 9);
    sprzed_one_el(cx_, SalesLine{"FV", ind, 3, 0, 9, 12, 0, "PLN", ""});
    EXPECT_EQ(mg(ind, "stan"), c.stan) << c.what;
    EXPECT_EQ(mg(ind, "spm"), 3) << c.what;
  }
}

}  // namespace
}  // namespace qel::trade
