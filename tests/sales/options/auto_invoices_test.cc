// The automatic invoices list: which lines count as ready and show, the
// candidates limited by the reservation and the book stock, the count of
// invoices per customer or per order, a question that changes no table,
// and the right S the window asks for.
#include "sales/options/auto_invoices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "orders_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "sales/options/fakt_aut_window.h"

namespace qel::sales {
namespace {

// Checks how open order lines become invoice candidates, first through the functions and then
// through the window. The tests write positions to ZMP_O with the fixture's helpers. rebuild_auto
// then counts them per customer in OZM, auto_lines lists one customer's lines in OZP, and
// gather_candidates fills OZF and returns the number of invoices. candidates() reads the OZF
// quantities back in table order, and printed is the stamp of a line already on a shipping list.
class AutoInvoices : public testing::OrdersTest {
 protected:
  std::vector<double> candidates() {
    std::vector<double> out;
    for (bool m = s().go_top("OZF"); m && !s().eof("OZF"); m = s().skip(1, "OZF"))
      out.push_back(trade::num(s(), "OZF", "ilosc"));
    return out;
  }
  const Value printed = Value(*DateTime::from_parts(2024, 5, 3, 9, 0, 0));
};

TEST_F(AutoInvoices, ReadyLinesCountedShownAndLimitedByReservationAndStock) {
  customer(7);
  stock(101, 100, 100);
  stock(102, 3, 3);
  stock(103, 0, 0);
  header(1, 31);
  const uint32_t closed = position(7, 101, 5, 5, 0, 1);
  // Ready means that the reservation covers all that is left to deliver: 10 - 2 = 8, with 8
  // reserved. The next line also has 8 left but only 7 reserved, so it is not ready and yet still
  // offers its 7.
  position(7, 101, 10, 2, 8, 1, {{"time_stamp", printed}});  // ready: 8
  position(7, 101, 10, 2, 7, 1, {{"time_stamp", printed}});  // ordered only: candidate 7
  position(7, 102, 5, 0, 5, 1, {{"time_stamp", printed}});   // stock 3: 3
  position(7, 103, 4, 0, 4, 1, {{"time_stamp", printed}});   // no stock: none
  position(7, 101, 2, 0, 2, 1);                              // never on a shipping list
  AutoFilter f;
  rebuild_auto(cx_, f);
  // Five lines are open, and three of the stamped ones are fully reserved: 8 of 8, 5 of 5 and 4 of
  // 4. Stock plays no part in this count; it only cuts the candidates below, to 3 and to none.
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:5/3"}));
  EXPECT_EQ(status(closed), "R");
  auto_lines(cx_, 7, f);
  // The four stamped open lines, including the one that is not ready.
  EXPECT_EQ(s().reccount("OZP"), 4u);
  s().go_top("OZP");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "OZP", "zamowienie")), "zam.31 z dn.2024.05.02");
  EXPECT_EQ(trade::num(s(), "OZP", "cenas"), 12.5);
  EXPECT_EQ(gather_candidates(cx_, f), 1);
  EXPECT_EQ(candidates(), (std::vector<double>{8, 7, 3}));
  // Without the shipping-list box the unprinted line counts and gives its 2.
  f.printed_only = false;
  rebuild_auto(cx_, f);
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:5/4"}));
  gather_candidates(cx_, f);
  EXPECT_EQ(candidates().size(), 4u);
}

TEST_F(AutoInvoices, InvoicesPerCustomerOrPerOrderAndNoTableChanges) {
  customer(7);
  customer(8);
  stock(101, 100, 100);
  header(1, 41);
  header(2, 42, "11:00");
  position(7, 101, 2, 0, 2, 1, {{"time_stamp", printed}});
  // The hour is overridden to agree with the second header, which is dated the same day but at
  // 11:00.
  position(7, 101, 3, 0, 3, 2, {{"time_stamp", printed}, {"godzina", Value("11:00")}});
  AutoFilter f;
  rebuild_auto(cx_, f);
  EXPECT_EQ(gather_candidates(cx_, f), 1);
  f.per_order = true;
  EXPECT_EQ(gather_candidates(cx_, f), 2);
  const auto lines = rows("ZMP_O"), cards = rows("MG"), heads = rows("ZMA_O");
  for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
    dialogs_->answer(a);
    wystaw_faktury(cx_, f);
    EXPECT_EQ(rows("ZMP_O"), lines);
    EXPECT_EQ(rows("MG"), cards);
    EXPECT_EQ(rows("ZMA_O"), heads);
  }
  const auto& shown = dialogs_->shown();
  // Answering No shows the question alone, while Yes shows the question and then the notice, which
  // makes three. The check also keeps size() - 2 below from wrapping round.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[shown.size() - 2].title, "Ilość faktur: 2");
  EXPECT_EQ(shown.back().title, "OPCJA CHWILOWO NIEDOSTĘPNA !!!");
}

TEST_F(AutoInvoices, WindowAsksForTheRightSAndListsTheReadyCustomer) {
  customer(7, {{"nazwa", Value("Firma 7")}});
  customer(8);
  stock(101, 100, 100);
  position(7, 101, 2, 0, 2, 1, {{"time_stamp", printed}});
  // Only 1 of the 2 ordered is reserved, so customer 8 has no ready line and stays off the list.
  position(8, 101, 2, 0, 1, 2, {{"time_stamp", printed}});
  register_sales(cx_.registry());
  cx_.vars->set("has_status", Value("Z"));
  EXPECT_FALSE(FaktAutWindow::allowed(cx_));
  EXPECT_EQ(last_text(), "Wymagane uprawnienia 'S'-sprzedawca...");
  cx_.vars->set("has_status", Value("S"));
  FaktAutWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(w.findChild<ui::GridView*>("Grid1")->grid_model().rowCount(), 1);
  EXPECT_EQ(w.findChild<QLabel*>("lab_poz")->text().toStdString(),
            "Pozycje do zafakturowania - klient: [7] Firma 7");
  EXPECT_TRUE(w.findChild<QPushButton*>("bt_wystaw")->isEnabled());
  EXPECT_EQ(w.findChild<ui::GridView*>("Grid2")->grid_model().rowCount(), 1);
  dialogs_->answer(ui::Answer::No);
  w.findChild<QPushButton*>("bt_wystaw")->click();
  EXPECT_EQ(last_text(), "Faktury gotowe do wystawienia, drukować?");
  w.findChild<QCheckBox*>("ch_druk")->click();
  w.findChild<QPushButton*>("bt_odswiez")->click();
  // Still one row whichever way the box stands, because customer 8 is held back by the reservation
  // and not by the stamp.
  EXPECT_EQ(w.findChild<ui::GridView*>("Grid1")->grid_model().rowCount(), 1);
  w.findChild<ui::GridView*>("Grid1")->go_to_row(0);
  emit w.findChild<ui::GridView*>("Grid1")->row_activated(0);
  EXPECT_EQ(trade::var_num(cx_, "glob_odb"), 7);
}

}  // namespace
}  // namespace qel::sales
