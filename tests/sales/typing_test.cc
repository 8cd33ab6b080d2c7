// The sales window's header typed with real keys, one key at a time: the
// customer and the payer are looked up at each keystroke, and the document
// discount reprices the lines whether typed or set by the customer's card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/window_registry.h"
#include "sales/station/m_rob_spr_window.h"
#include "sales_fixture.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::sales {
namespace {

namespace kb = qel::testkit;

class Typing : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    customer(7);
    customer(8, {{"rabat", Value(10, 3)}});
    goods(101, {{"nazwa", Value("Filtr oleju")}, {"vat", Value(23)}});
    card(101, {{"stan", Value(10)}, {"stan_dp", Value(10)}, {"cenaz", Value(10)},
               {"cenas", Value(100)}});
    cx_.vars->set("fisk_opc", Value("N"));
    cx_.windows = std::make_shared<ui::WindowRegistry>();
    w_ = std::make_unique<MRobSpr>(cx_);
    ASSERT_TRUE(w_->opened()) << last_text();
    w_->show();
    ASSERT_TRUE(kb::focus(w_.get()));
    w_->station_button(0)->click();
    c<QPushButton>("bt_new_dok")->click();
    c<QPushButton>("bt_fv")->click();
  }
  void TearDown() override {
    w_.reset();
    testkit::close_open_windows();
  }
  template <class T = QLineEdit>
  T* c(const char* name) {
    T* x = w_->findChild<T*>(name);
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
  std::string shown(const char* name) { return c(name)->text().trimmed().toStdString(); }
  double line_discount() {
    s().go_top("FAK");
    return trade::num(s(), "FAK", "rabat");
  }
  std::unique_ptr<MRobSpr> w_;
};

TEST_F(Typing, CustomerAndPayerAreLookedUpAtEachKey) {
  QPushButton* documents = c<QPushButton>("bt_dok");
  ASSERT_TRUE(kb::type_into(c("pole_ktr"), "7"));
  EXPECT_EQ(shown("pole_odb1"), "Firma 7") << "before the box is left";
  EXPECT_EQ(shown("pole_nbc_opis"), "- jak wyżej -");
  EXPECT_TRUE(documents->isEnabled());
  kb::type("9");
  EXPECT_EQ(shown("pole_odb1"), "niezdefiniowany");
  EXPECT_FALSE(documents->isEnabled()) << "payer 999999";
  kb::press(Qt::Key_Backspace);
  EXPECT_EQ(shown("pole_odb1"), "Firma 7");
  EXPECT_EQ(shown("pole_ktr"), "7");
  EXPECT_EQ(QApplication::focusWidget(), c("pole_ktr"));
  kb::press(Qt::Key_Tab);

  ASSERT_TRUE(kb::type_into(c("pole_nbc"), "8"));
  EXPECT_NE(shown("pole_nbc_opis").find("Firma 8"), std::string::npos);
  EXPECT_TRUE(documents->isEnabled());
  kb::press(Qt::Key_Backspace);
  EXPECT_FALSE(documents->isEnabled()) << "payer 0";
}

TEST_F(Typing, DocumentDiscountRepricesTheLinesTypedOrSetByTheCustomer) {
  cx_.vars->set("has_rabat_t", Value(0));
  ASSERT_TRUE(kb::type_into(c("pole_ktr"), "7"));
  kb::press(Qt::Key_Tab);
  ASSERT_TRUE(kb::type_into(c("pole_indeks"), "101"));
  kb::press(Qt::Key_Tab);
  ASSERT_TRUE(kb::type_into(c("pole_ilosc"), "1"));
  kb::press(Qt::Key_Tab);
  c<QPushButton>("bt_dopisz")->click();
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  ASSERT_EQ(line_discount(), 0);
  // Customer 8's card brings its discount: the line follows at the keystroke.
  ASSERT_TRUE(kb::type_into(c("pole_ktr"), "8"));
  EXPECT_EQ(fnum(cx_, "pole_rab"), 10);
  EXPECT_EQ(line_discount(), 10);
  kb::press(Qt::Key_Tab);
  // Typed: each key reprices, the box keeps what is typed, and a discount
  // above the limit (the card's 10) gives the limit.
  ASSERT_TRUE(kb::type_into(c("pole_rab"), "5"));
  EXPECT_EQ(line_discount(), 5) << "before the box is left";
  kb::type("0");
  EXPECT_EQ(line_discount(), 10);
  EXPECT_EQ(shown("pole_rab"), "50");
  kb::press(Qt::Key_Backspace);
  EXPECT_EQ(line_discount(), 5);
  kb::type("0");
  kb::press(Qt::Key_Tab);
  EXPECT_EQ(fnum(cx_, "pole_rab"), 10);
  EXPECT_EQ(line_discount(), 10);
}

}  // namespace
}  // namespace qel::sales
