// The payment dialog under the offscreen platform, driven by its controls:
// the split with the change in red, the K and G keys, the comma, and the
// button recording the basket.
#include "pos/counter/lada_rej_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "counter_fixture.h"
#include "platform/interp/interpreter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/window_registry.h"
#include "testkit/qt/close_windows.h"

namespace qel::pos {
namespace {

class LadaRejTest : public testing::CounterTest {
 protected:
  void TearDown() override { testkit::close_open_windows(); }
  void enter(LadaRej& d, const char* box, const char* text) {
    ui::TextBox* b = d.box(box);
    b->setText(QString::fromUtf8(text));
    emit b->textEdited(b->text());
  }
  std::string shown(LadaRej& d, const char* box) { return text::alltrim(d.box(box)->value()); }
};

TEST_F(LadaRejTest, SplitChangeAndTheButton) {
  LadaRej d(cx_, 80);
  d.open_modal();
  EXPECT_TRUE(d.bt_rej()->isEnabled());
  enter(d, "pole_karta", "50");
  EXPECT_EQ(shown(d, "pole_gotowka"), "30.00");
  EXPECT_EQ(shown(d, "pole_wplata"), "30.00");
  enter(d, "pole_wplata", "100");
  EXPECT_EQ(shown(d, "pole_reszta"), "70.00");
  EXPECT_TRUE(d.bt_rej()->isEnabled());
  enter(d, "pole_wplata", "20");
  EXPECT_EQ(shown(d, "pole_reszta"), "-10.00");
  EXPECT_TRUE(d.box("pole_reszta")->styleSheet().contains("red"));
  EXPECT_FALSE(d.bt_rej()->isEnabled());
  enter(d, "pole_karta", "90");
  EXPECT_FALSE(d.bt_rej()->isEnabled());
  QTest::keyClick(d.box("pole_karta"), Qt::Key_G);
  EXPECT_TRUE(d.bt_rej()->isEnabled());
  EXPECT_EQ(d.split().card, 0);
  EXPECT_EQ(shown(d, "pole_gotowka"), "80.00");
  QTest::keyClick(d.box("pole_wplata"), Qt::Key_K);
  EXPECT_EQ(d.split().card, 80);
  EXPECT_EQ(shown(d, "pole_gotowka"), "0.00");
}

TEST_F(LadaRejTest, CommaIsADecimalPointAndTheButtonRecords) {
  add("FLT");
  LadaRej d(cx_, 12.30);
  d.open_modal();
  d.box("pole_karta")->clear();
  QTest::keyClicks(d.box("pole_karta"), "2,5");
  EXPECT_EQ(d.box("pole_karta")->value(), "2.5");
  emit d.box("pole_karta")->textEdited(d.box("pole_karta")->text());
  EXPECT_EQ(d.split().card, 2.5);
  QTest::mouseClick(d.bt_rej(), Qt::LeftButton);
  EXPECT_TRUE(d.recorded());
  EXPECT_TRUE(basket(cx_).empty());
  EXPECT_EQ(column("PAR", "karta")[0].number(), 2.5);
  EXPECT_EQ(card(12, "stan_dp"), 4);
}

// The cashier types it all: the card part, Enter, the cash paid in, Enter,
// and Enter on the button; the boxes worked out in between take no stop.
TEST_F(LadaRejTest, CardPaidInAndTheButtonTypedWithEnter) {
  add("FLT");
  LadaRej d(cx_, 12.30);
  d.open_modal();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  auto type = [](const char* s) { QTest::keyClicks(QApplication::focusWidget(), s); };
  auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
  ASSERT_EQ(QApplication::focusWidget(), d.box("pole_karta"));
  d.box("pole_karta")->clear();
  type("2,5");
  enter();
  ASSERT_EQ(QApplication::focusWidget(), d.box("pole_wplata"));
  type("20");
  EXPECT_EQ(shown(d, "pole_reszta"), "10.20");
  enter();
  ASSERT_EQ(QApplication::focusWidget(), d.bt_rej());
  enter();
  EXPECT_TRUE(d.recorded());
  EXPECT_EQ(column("PAR", "karta")[0].number(), 2.5);
}

// Esc in the card box closes the dialog and records nothing.
TEST_F(LadaRejTest, EscClosesWithoutRecording) {
  add("FLT");
  LadaRej d(cx_, 12.30);
  d.open_modal();
  QTest::keyClick(d.box("pole_karta"), Qt::Key_Escape);
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(d.recorded());
  EXPECT_EQ(basket(cx_).size(), 1u);
  EXPECT_EQ(card(12, "stan_dp"), 5);
}

// A script's value runs what typing it runs: the card part shown is the one
// recorded. Letters and a minus are refused as they are typed.
TEST_F(LadaRejTest, AScriptsValueIsRecordedAsTypedAndLettersAreRefused) {
  add("FLT");
  ui::attach_objects(cx_);
  interp::Interpreter in(cx_, [](std::string_view) {});
  in.run("o = CREATEOBJECT('lada_rej', 12.30)");
  in.run("o.pole_karta.Value = '10'");
  in.end_line();
  LadaRej* d = nullptr;
  for (QWidget* w : cx_.windows->open_windows())
    if (auto* l = qobject_cast<LadaRej*>(w)) d = l;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(shown(*d, "pole_karta"), "10");
  EXPECT_EQ(d->split().card, 10);
  EXPECT_EQ(shown(*d, "pole_gotowka"), "2.30");
  d->box("pole_wplata")->clear();
  QTest::keyClicks(d->box("pole_wplata"), "-x5a");
  EXPECT_EQ(d->box("pole_wplata")->value(), "5");
  in.run("o.bt_rej.Click()");
  in.end_line();
  EXPECT_EQ(column("PAR", "karta")[0].number(), 10);
}

}  // namespace
}  // namespace qel::pos
