// The receiving mechanic: the picker's list and the PIN check, in their
// logic and in their windows typed at the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"
#include "service/mechanic/get_mech_window.h"
#include "service/mechanic/mechanics.h"
#include "service_fixture.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"
#include "testkit/qt/when_shown.h"

namespace qel::service::testing {
namespace {

// Checks who may receive a car and how that person's PIN is confirmed, first through mechanics()
// and PinCheck and then through the two windows built on them. SetUp adds four staff members whose
// kinds and PINs cover the cases: a usual PIN, a kind left out of the list, a PIN of zero and a
// PIN of -1. The tests refer to these people by code, so changing a row here changes what several
// tests expect.
class MechanicTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    staff(5, "Nowak", "M", 4321);
    staff(6, "Kowal", "S", 1111);  // not a mechanic
    staff(7, "Zero", "U", 0);
    staff(8, "Brak", "K", -1);
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  void staff(double kod, const char* name, const char* kind, double pin) {
    ASSERT_TRUE(s().append_blank("SPRAC"));
    s().replace("SPRAC", {{"kod", Value(kod, 0)},
                          {"nazwisko", Value(name)},
                          {"imie", Value("Jan")},
                          {"rodzaj", Value(kind)},
                          {"pin", Value(pin, 0)}});
  }
};

TEST_F(MechanicTest, ThePickerListsMechanicsOnly) {
  const auto list = mechanics(cx_);
  // Kinds M, U and K are listed and S is not, leaving the codes 5, 7 and 8. The size is asserted
  // first because the lines below index into the list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kod, 5);
  EXPECT_EQ(list[2].kod, 8);
}

TEST_F(MechanicTest, PinAnswers) {
  // For code 7 the typed 0 equals the stored 0 and is still refused. For code 8 the stored -1 adds
  // a second sentence to the message, saying that no PIN has been defined.
  struct Case {
    double code;
    const char* typed;
    PinAnswer answer;
    const char* told;
  } cases[] = {
      {5, "4321", PinAnswer::Accepted, ""},
      {5, "04321", PinAnswer::Accepted, "" /* leading zeros do not count */},
      {5, "1234", PinAnswer::Refused, "Podałeś błędny kod PIN..."},
      {7, "0", PinAnswer::Refused, "Podałeś błędny kod PIN..."},
      {8, "1", PinAnswer::Refused,
       "Podałeś błędny kod PIN...\nTak naprawdę to nie masz zdefiniowanego PIN-u a to się robi w "
       "programie VUD..."},
  };
  for (const Case& c : cases) {
    // Without clearing, an accepted PIN, which shows no message, would be compared with the text
    // left by an earlier case.
    dialogs_->clear();
    PinCheck p(cx_, c.code);
    EXPECT_EQ(p.enter(c.typed), c.answer) << c.code << " " << c.typed;
    EXPECT_EQ(last_text(), c.told) << c.code << " " << c.typed;
  }
}

TEST_F(MechanicTest, APinOfZeroIsNeverConfirmedAndMistakesDoNotEndTheCheck) {
  PinCheck p(cx_, 7);
  EXPECT_EQ(p.who(), "7 Zero Jan");
  // Alternates "0" and an empty text over five tries, and neither may pass for a stored PIN of
  // zero.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.enter(i % 2 ? "" : "0"), PinAnswer::Refused) << i;
  EXPECT_FALSE(p.accepted());
  PinCheck q(cx_, 5);
  // Four wrong tries do not lock the check: the same object still accepts the right PIN
  // afterwards.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q.enter("1234"), PinAnswer::Refused) << i;
  EXPECT_EQ(q.enter("4321"), PinAnswer::Accepted) << "right after many mistakes";
  // A code that is not in the staff table gets a text of its own instead of failing.
  EXPECT_EQ(PinCheck(cx_, 99).who(), "99 nieznany");
}

TEST_F(MechanicTest, ThePinIsTypedIntoItsDialog) {
  GetPinWindow w(cx_, 5);
  w.show();
  ASSERT_TRUE(testkit::type_into(w.pin_box(), "1234"));
  EXPECT_EQ(w.pin_box()->echoMode(), QLineEdit::Password);
  testkit::press(Qt::Key_Return);
  EXPECT_TRUE(w.pin_box()->text().isEmpty()) << "a wrong PIN is cleared";
  EXPECT_EQ(QApplication::focusWidget(), w.pin_box()) << "and keeps the focus";
  EXPECT_TRUE(w.isVisible());
  // Typed without setting the focus again, so it works only because the box was emptied and kept
  // the focus. Otherwise the entry would read 12344321 or go elsewhere.
  testkit::type("4321");
  testkit::press(Qt::Key_Return);
  EXPECT_TRUE(w.accepted());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(trade::var_num(cx_, "glob_pin", -1), -1) << "no PIN left in glob_pin";
}

TEST_F(MechanicTest, ThePickerGivesTheCodeAndRezygnacjaGivesZero) {
  GetMechWindow w(cx_);
  w.show();
  // Key presses go to the focus widget of the active window, so the window is made active before
  // the grid is given the focus.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(testkit::focus(w.grid()));
  // The picker starts on its first row, code 5, so one step down reaches code 7.
  testkit::press(Qt::Key_Down);
  testkit::press(Qt::Key_Return);
  EXPECT_EQ(w.code(), 7) << "Enter takes the row without closing";
  EXPECT_TRUE(w.isVisible());
  // The code 7 already taken is reset, so a caller reading 0 knows that nobody was chosen.
  w.findChild<QPushButton*>("bt_rez")->click();
  EXPECT_EQ(w.code(), 0);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::service::testing
