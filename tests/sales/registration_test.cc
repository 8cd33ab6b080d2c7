// The road of a sale at a station: a customer with a payer, lines with a K
// kit, a short P kit and an order position taken, one advance ticked,
// registered through the dialog and posted; a goods issue registered as WZ;
// and the checks of the registration in their order.
#include "sales/registration/handover.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/registry.h"
#include "sales/registration/sale_advances.h"
#include "sales/registration/sale_posting.h"
#include "sales/registration/take_orders.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/pricing.h"
#include "sales_fixture.h"

namespace qel::sales {
namespace {

class Registration : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    customer(7, {{"nip", Value("525-000-11-22")}, {"platnik", Value(8)}});
    customer(8, {{"nip", Value("111-222-33-44")}});
    cx_.vars->set("fisk_opc", Value("N"));
    // The dialog's stand-in: every open advance ticked, then "Rejestracja".
    cx_.registry().add("zaliczki", [this](Context& cx, std::vector<Value>& args) {
      run_zaliczki(cx, args, [&] {
        for (int n = 1; n <= 9; ++n) tick_advance(cx, n, 1);
        dialog_seen = fnum(cx, "pole_zaliczki");
        register_sale(cx);
      });
      return Value(true);
    });
    cx_.registry().add("pok_zam", [](Context& cx, std::vector<Value>&) {
      store::Session& s = *cx.session;
      for (bool m = s.go_top("ROBZ"); m && !s.eof("ROBZ"); m = s.skip(1, "ROBZ"))
        s.replace("ROBZ", {{"subkonto", Value(1)}});
      cx.vars->set("glob_rej", Value(-1));
      return Value(true);
    });
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
    choose_kind(cx_, "FV");
    fset(cx_, "pole_ktr", Value(7));
    pole_pok_odb(cx_, 7);
  }
  void stocked(double ind, double stan, double cost, const trade::Fields& cn = {}) {
    trade::Fields g = {{"nazwa", Value("Towar " + trade::int_text(ind))}, {"vat", Value(23)}};
    g.insert(g.end(), cn.begin(), cn.end());
    goods(ind, g);
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_dp", Value(stan, 3)},
               {"stan_wz", Value(stan * cost, 2)},
               {"cenaz", Value(cost, 4)},
               {"cenas", Value(cost * 2)}});
  }
  void component(double kit, double part, double qty) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  void add(double ind, double qty, double net) {
    pole_tow(cx_, ind);
    fset(cx_, "pole_ilosc", Value(qty, 3));
    fset(cx_, "pole_cenar", Value(net, 2));
    Prices p = read_prices(cx_);
    r3_net_typed(p);
    write_prices(cx_, p);
    ASSERT_TRUE(bt_dopisz(cx_)) << last_text();
  }
  // Every visible record of an alias for which `pick` holds.
  size_t where(const char* alias, const std::function<bool()>& pick) {
    size_t n = 0;
    s().scan(*s().area(alias), [&] { return n += pick(), true; });
    return n;
  }
  double dialog_seen = -1;
};

TEST_F(Registration, SaleIsNumberedPostedSettledAndItsOrderRealised) {
  stocked(101, 10, 10);
  stocked(201, 10, 3);
  stocked(202, 10, 4);
  goods(200, {{"nazwa", Value("Zestaw K")},
              {"zestaw", Value("Z")},
              {"typ_zest", Value("K")},
              {"vat", Value(23)}});
  component(200, 201, 2);
  component(200, 202, 1);
  stocked(301, 10, 5);
  stocked(300, 1, 5, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  component(300, 301, 1);
  // The delivery batch the sale of 101 comes from.
  ASSERT_TRUE(s().append_blank("DSP"));
  ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(101)},
                                  {"weszlo", Value(10)},
                                  {"weszlo_l", Value(10)},
                                  {"stan", Value(10)},
                                  {"stan_l", Value(10)},
                                  {"cenaz", Value(10)}}));
  // An open order position of 3 units of 101, held off the available stock.
  ASSERT_TRUE(s().append_blank("ZMP_O"));
  ASSERT_TRUE(s().replace("ZMP_O", {{"kontrahent", Value(7)},
                                    {"indeks", Value(101)},
                                    {"ilosc", Value(3)},
                                    {"rezerwacja", Value(3)},
                                    {"cenar", Value(15)},
                                    {"data", Value(today(cx_))}}));
  ASSERT_TRUE(trade::seek_index(s(), "MG", 101));
  s().replace("MG", {{"stan_dp", Value(7)}});
  // One open advance of the payer.
  ASSERT_TRUE(s().append_blank("WPL"));
  ASSERT_TRUE(s().replace("WPL", {{"typ_kontr", Value("O")},
                                  {"kontrahent", Value(8)},
                                  {"status", Value("NEW")},
                                  {"kwota", Value(100)},
                                  {"f_zal_vat", Value(18.70)},
                                  {"f_zal_proc", Value(23)},
                                  {"f_zal_nr", Value(5)},
                                  {"data", Value(today(cx_))}}));
  add(101, 2, 20);
  add(200, 1, 80);
  add(300, 3, 30);
  pole_zam(cx_, "ZM");
  ASSERT_EQ(s().reccount("FAK"), 6u);  // 101, K + 2, P, 101 from the order
  EXPECT_EQ(mg(101, "stan_dp"), 5);    // the order's 3 moved onto its line
  dialogs_->answer(ui::Answer::Yes);   // "Czy na pewno chcesz już zarejestrować ..."
  bt_rej_dok(cx_);
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(dialog_seen, 100);

  // REJ: the sale and the production's RW and PW.
  const double ne = trade::var_num(cx_, "ff_id");
  EXPECT_EQ(where("REJ", [&] { return trade::txt(s(), "REJ", "rodzaj") == "FV"; }), 1u);
  EXPECT_EQ(where("REJ", [&] { return trade::txt(s(), "REJ", "rodzaj") == "RW"; }), 1u);
  EXPECT_EQ(where("REJ", [&] { return trade::txt(s(), "REJ", "rodzaj") == "PW"; }), 1u);
  // OBR: one line per posted line of the sale (kit head and components too).
  EXPECT_EQ(where("OBR",
                  [&] {
                    return trade::txt(s(), "OBR", "rodzaj") == "FV" &&
                           trade::num(s(), "OBR", "num_ewid") == ne;
                  }),
            6u);
  // MG: book stock down by what was sold; the produced kits sold at once.
  EXPECT_EQ(mg(101, "stan"), 5);
  EXPECT_EQ(mg(101, "stan_dp"), 5);
  EXPECT_EQ(mg(201, "stan"), 8);
  EXPECT_EQ(mg(202, "stan"), 9);
  EXPECT_EQ(mg(300, "stan"), 0);
  EXPECT_EQ(mg(301, "stan"), 8);
  // DSP: the batch of 101 gave the 2 entered and the 3 of the order.
  ASSERT_TRUE(trade::seek_index(s(), "DSP", 101));
  EXPECT_EQ(trade::num(s(), "DSP", "zeszlo"), 5);
  EXPECT_EQ(trade::num(s(), "DSP", "stan"), 5);
  // FAKT: the header of the payer, with the advance.
  ASSERT_EQ(where("FAKT", [] { return true; }), 1u);
  s().go_top("FAKT");
  EXPECT_EQ(trade::num(s(), "FAKT", "nabywca"), 8);
  EXPECT_EQ(trade::num(s(), "FAKT", "odbiorca"), 7);
  EXPECT_EQ(trade::num(s(), "FAKT", "zal_kwt"), 100);
  EXPECT_EQ(trade::num(s(), "FAKT", "num_ewid"), ne);
  EXPECT_EQ(trade::txt(s(), "FAKT", "rodzaj"), "V");
  // The gross: 2 x 20 + 80 + 3 x 30 + 3 x 20 (the order at the current price) at 23 %.
  EXPECT_NEAR(trade::num(s(), "FAKT", "wartosc"), 332.10, 1e-9);
  // WPL: settled on the new document.
  s().go_top("WPL");
  EXPECT_EQ(trade::txt(s(), "WPL", "status"), "OLD");
  EXPECT_EQ(trade::num(s(), "WPL", "num_ewid"), ne);
  // ZMP_O: the position taken is realised, its reservation gone; the line of
  // the same goods entered by hand does not realise it again.
  s().go_top("ZMP_O");
  EXPECT_EQ(trade::num(s(), "ZMP_O", "realizacja"), 3);
  EXPECT_EQ(trade::num(s(), "ZMP_O", "rezerwacja"), 0);
  // STN and MFK: registered, not printed.
  EXPECT_EQ(stn(1, "po_rej"), "T");
  EXPECT_EQ(stn(1, "po_dr"), "N");
  EXPECT_EQ(trade::txt(s(), "MFK", "rejestr"), "T");
  EXPECT_EQ(trade::txt(s(), "MFK", "wydruk"), "N");
  EXPECT_EQ(trade::num(s(), "MFK", "numer"), trade::var_num(cx_, "glob_num"));
  EXPECT_EQ(trade::num(s(), "MFK", "zal_kwt"), 100);
}

TEST_F(Registration, GoodsIssueLeavesTheAvailableStockAsItWas) {
  stocked(101, 10, 10);
  choose_kind(cx_, "FZ");
  add(101, 4, 20);
  EXPECT_EQ(mg(101, "stan_dp"), 6);
  dialogs_->answer(ui::Answer::Yes);  // "... dokument inny niż faktura VAT?"
  bt_rej_dok(cx_);
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(mg(101, "stan_dp"), 6);
  EXPECT_EQ(mg(101, "stan"), 10);
  EXPECT_EQ(where("WYD", [] { return true; }), 1u);
  s().go_top("WYP");
  EXPECT_EQ(trade::num(s(), "WYP", "rezerwacja"), 4);
  EXPECT_EQ(trade::num(s(), "WYP", "realizacja"), 0);
  EXPECT_EQ(stn(1, "po_dr"), "N");
}

TEST_F(Registration, PostingCountsTheLinesOfOneGoodsTogether) {
  stocked(101, 5, 10);
  add(101, 3, 20);
  add(101, 2, 20);
  // Another station sold 1 meanwhile: 5 asked of 4 in stock.
  ASSERT_TRUE(trade::seek_index(s(), "MG", 101));
  s().replace("MG", {{"stan", Value(4)}});
  fill_ff(cx_);
  fset(cx_, "pole_typ", Value("FV"));
  fset(cx_, "pole_ktr", Value(8));
  fset(cx_, "pole_brutto", Value(123));
  p_rej_qel(cx_);
  EXPECT_EQ(fnum(cx_, "pole_stop"), 1);
  EXPECT_EQ(last_text(),
            "Nie mogę zarejestrować faktury, gdyż stan magazynu musiałby zejść poniżej zera...");
  EXPECT_EQ(where("REJ", [] { return true; }), 0u);
  EXPECT_EQ(mg(101, "stan"), 4);
}

TEST_F(Registration, AmountDiscountIsSpreadOverTheLines) {
  stocked(101, 5, 10, {{"nazwa", Value("Filtr oleju")}});
  cx_.vars->set("mr_mins", Value(0));
  add(101, 1, 1000);
  fill_ff(cx_);
  fset(cx_, "pole_typ", Value("FV"));
  fset(cx_, "pole_ktr", Value(8));
  fset(cx_, "pole_brutto", Value(1230));
  fset(cx_, "pole_rabkw", Value(30));
  p_rej_qel(cx_);
  ASSERT_EQ(fnum(cx_, "pole_stop"), 0);
  s().go_top("FAK");
  EXPECT_EQ(trade::num(s(), "FAK", "cenar"), 975.61);
}

TEST_F(Registration, ChecksStopInTheirOrder) {
  stocked(101, 5, 10);
  // No lines yet.
  bt_rej_dok(cx_);
  EXPECT_EQ(last_text(), "Na tym dokumencie brak choćby jednej pozycji!");
  add(101, 1, 20);
  fset(cx_, "pole_odb4", Value(""));
  bt_rej_dok(cx_);
  EXPECT_EQ(last_text(), "Zbyt skromne dane adresowe - raczej wystaw paragon...");
  fset(cx_, "pole_odb4", Value("ul. Prosta 1"));
  fset(cx_, "pole_forma", Value("X"));
  bt_rej_dok(cx_);
  EXPECT_EQ(last_text(), "Niezdefiniowana forma płatności...");
  fset(cx_, "pole_forma", Value("G"));
  fset(cx_, "pole_ktr", Value(0));
  bt_rej_dok(cx_);
  EXPECT_EQ(last_text(), "Zdefiniuj kontrahenta...");
  EXPECT_FALSE(trade::var_flag(cx_, "ff_rejestr"));
}

TEST(FiscalRows, TextIsDottedToForty) {
  EXPECT_EQ(fiscal_row_text(1234, "Filtr oleju", 0), "0-    1234 Filtr oleju..................");
  EXPECT_EQ(fiscal_row_text(1234, "Filtr oleju", 23).size(), 40u);
}

}  // namespace
}  // namespace qel::sales
