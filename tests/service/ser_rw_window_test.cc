// The service issue window offscreen: lines marked, a quantity changed with
// "zmień"/"zapisz" typed at the keyboard, the mechanic typed, the RW issued.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/grid_view.h"
#include "service/issue/ser_rw_window.h"
#include "service_fixture.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

// Each test starts from goods 7 with 5 pieces on the card, one line of 4 pieces on order 1234 with
// 1 of them reserved, and a mechanic under code 5 whose PIN is 4321.
class SerRwWindowTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function, so without this
    // check the rows below would go into tables that may not be open.
    if (HasFatalFailure()) return;
    goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}});
    card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}, {"stan_wz", Value(50.0)}});
    order(1234, 42, {{"serwis", Value(3)}, {"kod_RW", Value(1001)}});
    ASSERT_TRUE(s().append_blank("SPRAC"));
    s().replace("SPRAC", {{"kod", Value(5)},
                          {"imie", Value("Jan")},
                          {"nazwisko", Value("Nowak")},
                          {"pin", Value(4321)},
                          {"rodzaj", Value("M")}});
    // Stands in for the PIN question: it notes the first argument and always agrees, so a test can
    // check whom the window asked about.
    cx_.registry().add("get_pin", [this](Context&, std::vector<Value>& a) {
      pins_asked_.push_back(a.at(0).number());
      return Value(true);
    });
    line(1234, 42, 7, {{"ilosc", Value(4.0)}, {"rezerwacja", Value(1.0)}});
    s().go_top("ZLC");
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  // The window reads these by position, so their order matters. It is the order the station worker
  // passes to ServiceIssue::open: kind, "S", order, date, payment text, vehicle.
  std::vector<Value> args(const char* kind) {
    return {Value(kind),     Value("S"), Value(1234), Value(*Date::from_ymd(2024, 3, 1)),
            Value("płatne"), Value(42)};
  }
  // findChild matches both type and object name, so a widget of another class under the right name
  // counts as missing.
  template <class T>
  T* child(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  std::vector<double> pins_asked_;
};

TEST_F(SerRwWindowTest, APartialRwIsTypedAndIssued) {
  std::vector<Value> a = args("RW");
  SerRwWindow w(cx_, a);
  w.show();
  // Offscreen there is no window manager to activate the window, and without an active window the
  // typed keys and focus checks have no focus widget.
  QApplication::setActiveWindow(&w);
  EXPECT_EQ(w.windowTitle(), "RW serwisowe");
  EXPECT_EQ(child<QPushButton>(w, "bt_rw")->text(), "wystaw RW na zaznaczone");
  EXPECT_EQ(child<QLineEdit>(w, "pole_ilosc")->text(), "4.000");
  child<QPushButton>(w, "bt_zmien")->click();
  EXPECT_EQ(child<QPushButton>(w, "bt_zmien")->text(), "zapisz");
  // The keys go to whatever has the focus, so this also shows that the click put the focus into
  // the quantity box and that typing replaces 4.000.
  testkit::type("2,5");
  child<QPushButton>(w, "bt_zmien")->click();
  EXPECT_EQ(w.issue().line(0).ilosc_akt, 2.5);
  child<QPushButton>(w, "bt_all")->click();
  EXPECT_EQ(w.issue().line(0).opis, "do RW");
  ASSERT_TRUE(testkit::type_into(child<QLineEdit>(w, "pole_mech"), "5"));
  EXPECT_EQ(child<QLabel>(w, "pole_mech_nazw")->text(), "Jan Nowak");
  // The answer has to be waiting before the click, because the question is asked while the click
  // is still being handled.
  dialogs_->answer(ui::Answer::Yes);
  child<QPushButton>(w, "bt_rw")->click();
  EXPECT_EQ(pins_asked_, std::vector<double>{5}) << "the picker hands the code, not a PIN";
  EXPECT_EQ(w.last().posted, 1);
  // 5 pieces less the 2.5 issued, not less the line's full 4.
  EXPECT_EQ(mg(7, "stan"), 2.5);
  EXPECT_EQ(mg(7, "stan_dp"), 3.5) << "1.5 beyond the reservation of 1";
  EXPECT_TRUE(child<QPushButton>(w, "bt_drk")->isEnabled());
  EXPECT_EQ(w.issue().line(0).opis, "RW - 00001/24/_01");
}

// A refused issue leaves the focus where the clerk supplies what is missing:
// the lines to mark, the category, the mechanic.
TEST_F(SerRwWindowTest, ARefusedIssueLeavesTheFocusOnWhatIsMissing) {
  std::vector<Value> a = args("RW");
  SerRwWindow w(cx_, a);
  w.show();
  QApplication::setActiveWindow(&w);
  const double category = w.issue().header.kategoria;
  ASSERT_NE(category, 0);
  // Puts the focus on the mechanic box first, so the widget returned is one the refusal itself
  // chose. Events are processed before the focus is read, to let a queued focus change take
  // effect.
  auto refused = [&](const char* text) {
    child<QWidget>(w, "pole_mech")->setFocus();
    child<QPushButton>(w, "bt_rw")->click();
    QApplication::processEvents();
    EXPECT_EQ(dialogs_->last().text, text);
    EXPECT_EQ(w.last().ran, false);
    return QApplication::focusWidget();
  };
  EXPECT_EQ(refused("Musisz wskazać pozycje do wystawienia RW..."),
            w.findChild<QWidget*>("grid_rw"));
  child<QPushButton>(w, "bt_all")->click();
  // The checks run in the order lines, category, mechanic. Each step supplies what the last
  // refusal asked for, so the next check is reached; the category is therefore put back below.
  w.issue().header.kategoria = 0;
  EXPECT_EQ(refused("Określ kategorię RW..."), child<QWidget>(w, "bt_kat"));
  w.issue().header.kategoria = category;
  EXPECT_EQ(refused("Wskaż mechanika odbierającego części..."), child<QWidget>(w, "bt_mech"));
  EXPECT_EQ(mg(7, "stan"), 5);
}

TEST_F(SerRwWindowTest, ThePinRequirementStaysOnWithoutRightD) {
  std::vector<Value> a = args("RW");
  SerRwWindow w(cx_, a);
  w.show();
  QCheckBox* pin = child<QCheckBox>(w, "ch_pin");
  ASSERT_TRUE(pin->isChecked());
  pin->click();
  EXPECT_TRUE(pin->isChecked());
  EXPECT_TRUE(w.issue().header.pin_required);
  // The right is looked up at the click, not when the window is built: the same window refuses
  // under the fixture's "SZ" and agrees once the status contains D.
  cx_.vars->set("has_status", Value("SZD"));
  pin->click();
  EXPECT_FALSE(w.issue().header.pin_required);
  EXPECT_EQ(trade::var_num(cx_, "glob_pin_jest", 1), 0) << "the next window's preset";
}

TEST_F(SerRwWindowTest, AnRwkShowsItsOwnCaptionsAndTheReturnsButton) {
  std::vector<Value> a = args("RWK");
  SerRwWindow w(cx_, a);
  EXPECT_EQ(child<QPushButton>(w, "bt_rw")->text(), "wystaw RWK na zaznaczone");
  // The window is never shown, so isVisible would be false for every child. isHidden tells apart
  // only those hidden explicitly.
  EXPECT_FALSE(child<QPushButton>(w, "bt_zwr")->isHidden());
  EXPECT_TRUE(child<QCheckBox>(w, "ch_sprz")->isHidden());
  EXPECT_FALSE(child<QCheckBox>(w, "ch_usun")->isHidden());
  EXPECT_EQ(w.issue().line(0).opis, "nie wystawiono RW");
}

}  // namespace
}  // namespace qel::service::testing
