// The window fisk_dod under the offscreen platform: what each fiscal mode
// enables, an event typed into the fields reaching the fiscal lines, the
// comma as a point and the payment boxes excluding each other.
#include "pos/counter/fisk_dod_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/ui/text_box.h"
#include "pos_fixture.h"
#include "testkit/qt/close_windows.h"

namespace qel::pos {
namespace {

class FiskDodWindowTest : public testing::PosTest {
 protected:
  void SetUp() override {
    PosTest::SetUp();
    set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    set("glob_sys", Value("QEL"));
    set("fisk_d_name", Value("FISK1"));
    cx_.registry().add("fisk_fak", [this](Context& cx, const Args& a) {
      lp_.push_back(cx.vars->get("lp_fisk").number());
      texts_.push_back(a.text(0));
      return Value(true);
    });
  }
  void TearDown() override { testkit::close_open_windows(); }
  // Puts the whole text in at once without key events, so the comma test has to use keyClicks
  // instead.
  void type(FiskDodWindow& w, const char* box, const char* text) {
    ui::TextBox* b = w.box(box);
    b->setText(QString::fromUtf8(text));
  }
  // Looks the button up by its object name; a wrong name gives null, which the callers use
  // unchecked.
  QPushButton* button(FiskDodWindow& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }
  std::vector<double> lp_;
  std::vector<std::string> texts_;
};

TEST_F(FiskDodWindowTest, WithoutAFiscalPrinterNothingCanBeTyped) {
  set("fisk_opc", Value("N"));
  FiskDodWindow w(cx_);
  w.open_modal();
  EXPECT_FALSE(w.box("pole_netto1")->isEnabled());
  EXPECT_FALSE(button(w, "bt_fisk")->isEnabled());
  EXPECT_FALSE(button(w, "bt_dob")->isEnabled());
  EXPECT_FALSE(button(w, "bt_okr")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lab_drk_rap")->text(), "Drukarka nieaktywna");
}

TEST_F(FiskDodWindowTest, AnEventTypedGoesToTheFiscalLines) {
  set("fisk_opc", Value("T"));
  FiskDodWindow w(cx_);
  w.open_modal();
  // The net price of a row stays read-only until the row has a description.
  EXPECT_TRUE(w.box("pole_netto2")->isReadOnly());
  type(w, "pole_opis2", "Usługa");
  EXPECT_FALSE(w.box("pole_netto2")->isReadOnly());
  // Emptied first, so that the keys typed are the whole content of the field.
  w.box("pole_netto2")->clear();
  QTest::keyClicks(w.box("pole_netto2"), "10,00");
  EXPECT_EQ(w.box("pole_netto2")->value(), "10.00");
  type(w, "pole_ilosc2", "2.5");
  // 10.00 x 2.5 = 25.00 net, with 23 % 30.75; the total is the same because the other rows are
  // empty.
  EXPECT_EQ(text::alltrim(w.box("pole_brutto2")->value()), "30.75");
  EXPECT_EQ(text::alltrim(w.box("pole_razem")->value()), "30.75");
  ASSERT_TRUE(button(w, "bt_fisk")->isEnabled());
  // The answer must be waiting before the click, which runs the whole print, question included,
  // before it returns.
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(button(w, "bt_fisk"), Qt::LeftButton);
  EXPECT_EQ(lp_, std::vector<double>{1});
  EXPECT_EQ(texts_, std::vector<std::string>{"QEL"});
  EXPECT_FALSE(w.is_open());
}

TEST_F(FiskDodWindowTest, PaymentBoxesExcludeEachOtherInModeHd) {
  set("fisk_opc", Value("HD"));
  FiskDodWindow w(cx_);
  w.open_modal();
  auto* got = w.findChild<QCheckBox*>("ch_got");
  auto* kart = w.findChild<QCheckBox*>("ch_kart");
  EXPECT_TRUE(got->isChecked());
  kart->setChecked(true);
  EXPECT_FALSE(got->isChecked());
  // Unchecking one box does not check the other, so it is possible to have no form of payment
  // chosen.
  kart->setChecked(false);
  EXPECT_FALSE(got->isChecked());
  EXPECT_FALSE(button(w, "bt_dob")->isEnabled());
  EXPECT_TRUE(button(w, "bt_wysuw")->isEnabled());
}

}  // namespace
}  // namespace qel::pos
