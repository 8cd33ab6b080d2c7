// A day around the sale on a verified data folder: orders of three
// customers, the automatic reservations, the shipping list printed, the
// ready customer chosen from the list into the sales window, an advance
// split in two and one part settled on the invoice that realises the order.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>

#include "orders_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "sales/options/ask_zgot_window.h"
#include "sales/options/ready_orders.h"
#include "sales/registration/sale_advances.h"
#include "sales/registration/handover.h"
#include "sales/registration/take_orders.h"
#include "sales/registration/zal_dwa.h"
#include "sales/station/header.h"

namespace qel::sales {
namespace {

class AroundTheSale : public testing::OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    cx_.vars->set("fisk_opc", Value("N"));
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    // The dialog: the first advance part ticked, the second not, then "Rejestracja".
    cx_.registry().add("zaliczki", [this](Context& cx, std::vector<Value>& args) {
      run_zaliczki(cx, args, [&] {
        tick_advance(cx, 1, 1);
        tick_advance(cx, 2, 0);
        dialog_ok = register_sale(cx);
      });
      return Value(true);
    });
    // The order positions' picker: every position of the customer taken.
    cx_.registry().add("pok_zam", [](Context& cx, std::vector<Value>&) {
      store::Session& s = *cx.session;
      for (bool m = s.go_top("ROBZ"); m && !s.eof("ROBZ"); m = s.skip(1, "ROBZ"))
        s.replace("ROBZ", {{"subkonto", Value(1)}});
      cx.vars->set("glob_rej", Value(-1));
      return Value(true);
    });
  }
  bool dialog_ok = false;
  std::vector<std::string> advances() {
    std::vector<std::string> out;
    for (bool m = s().go_top("WPL"); m && !s().eof("WPL"); m = s().skip(1, "WPL"))
      out.push_back(text::alltrim(text::str(trade::num(s(), "WPL", "kwota"), 12, 2)) + " " +
                    text::rtrim(trade::txt(s(), "WPL", "status")));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(AroundTheSale, OrdersReservedListedChosenInvoicedWithOnePartOfAnAdvance) {
  for (double k : {7.0, 8.0, 9.0})
    customer(k, {{"nazwa", Value("Klient " + trade::int_text(k))},
                 {"nip", Value("525-000-11-2" + trade::int_text(k))}});
  stock(101, 10, 10, "A-01");
  stock(102, 4, 4, "B-01");
  header(1, 11);
  header(2, 12);
  header(3, 13);
  const uint32_t p7 = position(7, 101, 6, 0, 0, 1);
  position(8, 102, 5, 0, 0, 2);  // only 4 free: stays short
  position(9, 101, 9, 0, 0, 3);  // 4 left after customer 7
  // The list opened: the reservations made, then the shipping list printed.
  analyse_orders(cx_);
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(auto_reservations(cx_));
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:1/1", "8:1/0", "9:1/0"}));
  EXPECT_EQ(mg(101, "stan_dp"), 0);
  EXPECT_EQ(mg(102, "stan_dp"), 0);
  const auto pdf = dir_ / "lista.pdf";
  ASSERT_TRUE(shipping_list(cx_, 0, true, pdf));
  const std::string out = pdf_text(pdf);
  EXPECT_NE(out.find("zam.11 z dn.2024.05.02"), std::string::npos) << out;
  EXPECT_NE(out.find("zam.13 z dn.2024.05.02"), std::string::npos) << out;
  EXPECT_NE(out.find("zam.12"), std::string::npos) << out;  // the 4 reserved of 5
  EXPECT_TRUE(stamped(p7));
  // The ready customer chosen in the window goes into the sales window.
  {
    AskZgotWindow w(cx_);
    w.open_modal();
    w.findChild<ui::GridView*>("Grid1")->go_to_row(0);
    w.findChild<QPushButton*>("Command1")->click();
  }
  const double chosen = trade::var_num(cx_, "glob_odb");
  ASSERT_EQ(chosen, 7);
  dialogs_->answer(ui::Answer::Yes);
  bt_new_dok(cx_);  // a document of today
  choose_kind(cx_, "FV");
  fset(cx_, "pole_ktr", Value(chosen, 0));
  pole_pok_odb(cx_, chosen);
  pole_forma(cx_, "G");
  // The customer's advance of 100.00 split: 40.00 and 60.00.
  ASSERT_TRUE(s().append_blank("WPL"));
  s().replace("WPL", {{"typ_kontr", Value("O")},
                      {"kontrahent", Value(7)},
                      {"status", Value("NEW")},
                      {"kwota", Value(100)},
                      {"f_zal_vat", Value(18.70)},
                      {"f_zal_proc", Value(23)},
                      {"f_zal_nr", Value(5)},
                      {"data", Value(today(cx_))}});
  const SplitAdvance seen = read_split_advance(cx_, s().recno("WPL"));
  ASSERT_TRUE(split_advance(cx_, seen, 40)) << last_text();
  EXPECT_EQ(advances(), (std::vector<std::string>{"40.00 NEW", "60.00 NEW"}));
  // The order taken into the invoice, registered with the first part settled.
  pole_zam(cx_, "ZM");
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  EXPECT_EQ(trade::num(s(), "FAK", "ilosc"), 6);
  dialogs_->answer(ui::Answer::Yes);
  bt_rej_dok(cx_);
  EXPECT_TRUE(dialog_ok);
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(advances(), (std::vector<std::string>{"40.00 OLD", "60.00 NEW"}));
  EXPECT_EQ(field(p7, "realizacja"), 6);
  EXPECT_EQ(field(p7, "rezerwacja"), 0);
  EXPECT_EQ(mg(101, "stan"), 4);
  // The next analysis closes the realised position and lists the others.
  analyse_orders(cx_);
  EXPECT_EQ(status(p7), "R");
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:0/0", "8:1/0", "9:1/0"}));
}

}  // namespace
}  // namespace qel::sales
