/*
 * Drives the import station through a customer's advance payments: which WPL records wait for
 * settlement, what the review text says and when registering becomes possible. The fixture writes
 * one sales file into the import folder, advance() adds payments of that file's customer, and
 * answer() plays the selection window by registering zalicz_i. Payments are added before the
 * station or window is built, because reading the chosen file already counts them. The choice
 * travels back through the shared tb_zali array and the lp_zali variable.
 */
#include "deliveries/import/import_advances.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <fstream>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import/imp_poji_window.h"
#include "deliveries/import/import_station.h"
#include "deliveries/import_file_writer.h"
#include "platform/core/registry.h"
#include "platform/ui/windowless.h"
#include "platform/vars/array.h"

namespace qel::deliveries::testing {
namespace {

class AdvancesTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so it is checked before its
    // directory, context and tables are used.
    if (HasFatalFailure()) return;
    const auto folder = dir_.path() / "jux";
    std::filesystem::create_directories(folder);
    cx_.vars->set("jux_pth", Value("jux"));
    goods(601, {{"kod_prod", Value("TH-1")}});
    card(601, {{"stan", Value(50.0, 3)}});
    ASSERT_TRUE(s().append_blank("ODB"));
    s().replace("ODB", {{"kod", Value(44)}, {"nazwa", Value("KLIENT")}});
    std::ofstream out(folder / "P000471.IAP", std::ios::binary);
    // Quantity 500 is 5.00 and netto 81300 is 813.00; at the default 23% VAT the gross is 813.00 *
    // 1.23 = 999.99, from which the advances are later taken off.
    out << header_line("PLN", "2024-03-05", "2024-04-04", "I", 471, "KLIENT", "Klient").str()
        << "\r\n"
        << goods_line({.kod_prod = "TH-1", .ilosc = 500, .netto = 81300}).str() << "\r\n";
    cx_.vars->declare_array("tb_zali", 1, 4);
  }
  // Returns the record number, by which answer() finds the payment again. kwota is gross, so its
  // VAT part is kwota * 23 / 123: 100 gives 18.70.
  uint32_t advance(double kwota, const char* status, int nr, int day) {
    EXPECT_TRUE(s().append_blank("WPL"));
    s().replace("WPL", {{"typ_kontr", Value("O")},
                        {"kontrahent", Value(44)},
                        {"status", Value(status)},
                        {"kwota", Value(kwota, 2)},
                        {"data", Value(ymd(2024, 3, day))},
                        {"f_zal_nr", Value(nr)},
                        {"f_zal_rk", Value(24)},
                        {"f_zal_op", Value("Z")},
                        {"f_zal_dt", Value(ymd(2024, 3, day))},
                        {"f_zal_vat", Value(kwota * 23 / 123, 2)}});
    return s().recno("WPL");
  }
  // The advance window's answer: the count and the chosen rows.
  void answer(int count, std::vector<uint32_t> chosen = {}) {
    // The choice is captured by value because the station asks for it after this call has
    // returned. Tests call answer() repeatedly, so the newest entry under the name must win.
    cx_.registry().add("zalicz_i", [this, count, chosen](Context& cx, std::vector<Value>&) {
      cx.vars->declare_array("tb_zali", std::max<size_t>(chosen.size(), 1), 4);
      vars::Array* tb = cx.vars->array("tb_zali");
      for (size_t i = 0; i < chosen.size(); ++i) {
        // num() takes the amount from the current WPL record, so the record is selected before the
        // row is filled.
        s().go(chosen[i], "WPL");
        tb->set(i + 1, 1, Value(trade::num(s(), "WPL", "kwota"), 2));
        tb->set(i + 1, 2, Value(static_cast<double>(chosen[i]), 0));
        tb->set(i + 1, 3, Value(advance_document(cx)));
        tb->set(i + 1, 4, Value(""));
      }
      cx.vars->set("lp_zali", Value(count));
      return Value(true);
    });
  }
};

TEST_F(AdvancesTest, WaitingAdvancesAreCountedReviewedAndChosen) {
  const uint32_t a = advance(100, "NEW", 11, 1);
  const uint32_t b = advance(50, "NEW", 12, 2);
  advance(30, "BLK", 13, 3);
  advance(70, "OLD", 10, 1);
  ImportStation st(cx_, "I");
  ASSERT_EQ(st.chosen(), "P000471.IAP");
  // NEW and BLK count, OLD does not: 100 + 50 + 30 = 180. The blocked 30 appears only in the
  // unconfirmed sum, not as a line of its own.
  EXPECT_DOUBLE_EQ(st.advances().ilosc_zal, 180);
  EXPECT_EQ(st.advances().box,
            "    11/24/Z     100.00 zł\n    12/24/Z     50.00 zł\n"
            "Suma zaliczek niepotwierdzonych: 30.00 zł");
  EXPECT_TRUE(st.advances_enabled());
  EXPECT_FALSE(st.register_enabled());

  answer(-1);  // the advance window left
  st.pokaz_zaliczki();
  EXPECT_TRUE(st.advances_enabled());
  // Zero is a decision to settle nothing and opens registering, unlike -1, which leaves the review
  // still to be done.
  answer(0);
  st.pokaz_zaliczki();
  EXPECT_EQ(st.advances().box, "nie wskazano zaliczek do rozliczenia...");
  EXPECT_TRUE(st.register_enabled());

  st.choose(1);  // read again: counted afresh
  EXPECT_DOUBLE_EQ(st.advances().ilosc_zal, 180);
  answer(2, {a, b});
  st.pokaz_zaliczki();
  EXPECT_DOUBLE_EQ(st.advances().suma_zal, 150);
  EXPECT_DOUBLE_EQ(st.to_pay(), 849.99);  // 999.99 gross less the advances
  EXPECT_EQ(st.advances().box.rfind("Zaliczki do rozliczenia:\n", 0), 0u);
  EXPECT_EQ(st.advances().pole_op, "    11/24/Z   2024.03.01;     12/24/Z   2024.03.02; ");
  EXPECT_TRUE(st.register_enabled());
}

TEST_F(AdvancesTest, TheWindowReviewsTheAdvancesBeforeItRegisters) {
  const uint32_t a = advance(100, "NEW", 11, 1);
  advance(50, "NEW", 12, 2);
  ui::set_windowless(false);
  auto* w = new ImpPojiWindow(cx_, "I");
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  auto* zal = w->findChild<QPushButton*>("bt_zal");
  auto* rej = w->findChild<QPushButton*>("bt_rej");
  EXPECT_TRUE(zal->isEnabled());
  EXPECT_FALSE(rej->isEnabled());
  answer(1, {a});
  QTest::mouseClick(zal, Qt::LeftButton);
  EXPECT_FALSE(zal->isEnabled());
  EXPECT_TRUE(rej->isEnabled());
  EXPECT_TRUE(w->findChild<QPlainTextEdit*>("pole_op")->toPlainText().startsWith(
      "Zaliczki do rozliczenia:"));
  // 999.99 gross less the one chosen advance of 100.
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_razem")->text(), "899.99");
  // Gone with this test's context: a later test's event loop must not delete it.
  QPointer<ImpPojiWindow> left(w);
  // close() may leave the deletion to the event loop; the QPointer turns null if the window is
  // already gone, so the delete fits both cases.
  w->close();
  delete left.data();
  ui::set_windowless(true);
}

TEST_F(AdvancesTest, NoPaymentsNothingWaits) {
  ImportStation st(cx_, "I");
  EXPECT_EQ(st.advances().box, "Brak zaliczek, które możnaby rozliczyć...");
  EXPECT_DOUBLE_EQ(st.advances().ilosc_zal, 0);
  EXPECT_TRUE(st.register_enabled());
}

}  // namespace
}  // namespace qel::deliveries::testing
