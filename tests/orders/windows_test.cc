#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "orders/orders_fixture.h"
#include "orders/orders_windows.h"
#include "orders/zam_aut_window.h"
#include "platform/ui/grid_view.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class OrderWindowsTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    customer(10);
    supplier(20, {{"nazwa_2", Value("Sp. z o.o.")}});
  }
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  template <class W>
  QPushButton* button(W& w, const char* name) {
    auto* b = w.template findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  template <class W>
  QCheckBox* box(W& w, const char* name) {
    return w.template findChild<QCheckBox*>(name);
  }
  template <class W>
  void type(W& w, const char* name, const char* v) {
    auto* e = w.template findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setReadOnly(false);
    e->setText(QString::fromUtf8(v));
  }
};

TEST_F(OrderWindowsTest, TheCustomerOrdersWindowSavesAnOrderAndItsLine) {
  stock(100, 10, 4);
  ZamOWindow w(cx_);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("ZAMÓWIENIA OD ODBIORCÓW"));
  EXPECT_EQ(button(w, "bt_new")->text(), QString::fromUtf8("Nowe zamówienie - MAGAZYN NR. 01"));
  button(w, "bt_new")->click();
  EXPECT_TRUE(button(w, "bt_zapisz")->isEnabled());
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  EXPECT_TRUE(shown("Określ typ zamówienia...")) << "priority blank";
  button(w, "bt_s")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  EXPECT_TRUE(button(w, "bt_new")->isEnabled());
  w.model().set_index(100, 0);
  type(w, "pole_ilosc", "7");
  w.findChild<QLineEdit*>("pole_ilosc")->textEdited("7");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_rezerw")->text(), "4");
  button(w, "bt_dodaj")->click();
  EXPECT_EQ(mg(100, "stan_dp"), 0);
  EXPECT_EQ(w.lines()->grid_model().rowCount(), 1);
  button(w, "bt_sort")->click();
  EXPECT_EQ(s().order_number(*s().area("RZMP_O")), 2) << "the producer-code order";
}

TEST_F(OrderWindowsTest, TheSupplierOrdersWindow) {
  ZamDWindow w(cx_);
  EXPECT_FALSE(button(w, "bt_druk")->isEnabled()) << "an empty header table";
  button(w, "bt_new")->click();
  type(w, "pole_ktr", "20");
  type(w, "pole_prior", "e");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_D"), 1u);
  EXPECT_EQ(text_field("ZMA_D", 1, "priorytet"), "E");
  EXPECT_TRUE(button(w, "bt_druk")->isEnabled());
  button(w, "bt_b")->click();
  EXPECT_EQ(text_field("ZMA_D", 1, "typ_zam"), "B");
}

TEST_F(OrderWindowsTest, TheAutomaticOrderWindow) {
  stock(100, 2, 2,
        {{"stan_min", Value(5.0, 3)},
         {"stan_max", Value(9.0, 3)},
         {"typ_zam", Value("AX1")},
         {"cenaz", Value(3.0, 4)}});
  SupplierOrders d(cx_);
  ASSERT_TRUE(d.open());
  d.new_order();
  d.set_supplier(20);
  d.head.priorytet = "S";
  ASSERT_TRUE(d.save());
  ZamAutWindow w(cx_, 20, d.pole_rekord());
  // The opening presets of mode 3.
  EXPECT_EQ(w.mode(), 3);
  for (const char* on : {"ch_min", "ch_max", "ch_drg", "ch_zer", "ch_zam", "ch_stan", "ch_a",
                         "ch_b", "ch_x", "ch_y", "ch_1", "ch_2", "ch_3", "ch_dst"})
    EXPECT_TRUE(box(w, on)->isChecked()) << on;
  for (const char* off : {"ch_zero", "ch_c", "ch_d", "ch_z", "ch_all"})
    EXPECT_FALSE(box(w, off)->isChecked()) << off;
  EXPECT_FALSE(button(w, "bt_akc")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), QString::fromUtf8("Dostawca Sp. z o.o."));
  // Mode 4 locks the seven boxes; "zmień tryb pracy" three times comes back to sub-mode 0.
  button(w, "bt_typ4")->click();
  EXPECT_FALSE(box(w, "ch_min")->isEnabled());
  EXPECT_FALSE(box(w, "ch_min")->isChecked());
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), QString::fromUtf8("wszyscy dostawcy"));
  for (int i = 0; i < 3; ++i) button(w, "bt_tryb")->click();
  EXPECT_EQ(w.mode(), 1);
  EXPECT_EQ(w.sub_mode(), 0);
  button(w, "bt_typ3")->click();
  w.findChild<QWidget*>("opc_dst")->findChild<QWidget*>("opc_dst_2")->setProperty("checked", true);
  type(w, "pole_ktr", "999");
  w.supplier_name();
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), "???");
  type(w, "pole_ktr", "20");
  // Compute, then accept into the order.
  button(w, "bt_licz")->click();
  EXPECT_TRUE(button(w, "bt_akc")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lbl_wartosc")->text(), QString::fromUtf8("21.00 zł"));
  button(w, "bt_akc")->click();
  ASSERT_EQ(s().reccount("ZMP_D"), 1u);
  EXPECT_EQ(field("ZMP_D", 1, "ilosc"), 7);
  EXPECT_EQ(field("ZMA_D", d.pole_rekord(), "wartosc_nz"), 21);
}

}  // namespace
}  // namespace qel::orders::testing
