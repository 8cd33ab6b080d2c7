// Text box, option group, combo box with history, page frame and the clock timer.
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/clock_timer.h"
#include "platform/ui/history_combo.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::type_text;

// Two text boxes in a window, the first one focused.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first = new TextBox(&w);
    first->setObjectName("pole_seek");
    second = new TextBox(&w);
    second->setObjectName("pole_ilosc");
    auto* l = new QVBoxLayout(&w);
    l->addWidget(first);
    l->addWidget(second);
    ASSERT_TRUE(testing::show_active(&w));
    first->setFocus();
  }

  Window w;
  TextBox* first = nullptr;
  TextBox* second = nullptr;
};

TEST_F(TextBoxTest, TurnsTypedPolishLettersToUpperCase) {
  first->set_upper(true);
  type_text(first, QString::fromUtf8("ząb-łoś 7"));
  EXPECT_EQ(first->text(), QString::fromUtf8("ZĄB-ŁOŚ 7"));
  EXPECT_EQ(first->cursorPosition(), 9);
  // Typing in the middle keeps the cursor where the letter went.
  first->setCursorPosition(3);
  type_text(first, "x");
  EXPECT_EQ(first->text(), QString::fromUtf8("ZĄBX-ŁOŚ 7"));
  EXPECT_EQ(first->cursorPosition(), 4);
}

TEST_F(TextBoxTest, MaskShowsAnAsteriskPerCharacter) {
  first->set_masked(true);
  type_text(first, QString::fromUtf8("tajnę"));
  EXPECT_EQ(first->value(), "tajnę");
  EXPECT_EQ(first->displayText(), "*****");
}

TEST_F(TextBoxTest, AFullFieldKeepsTheCursor) {
  first->set_width_chars(4);
  type_text(first, "ABCDEF");
  EXPECT_EQ(first->text(), "ABCD");
  EXPECT_TRUE(first->hasFocus());
  EXPECT_EQ(first->cursorPosition(), 4);
}

TEST_F(TextBoxTest, EnterMovesOnLikeTab) {
  int returned = 0;
  QObject::connect(first, &QLineEdit::returnPressed, [&] { ++returned; });
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_EQ(returned, 1);
  EXPECT_TRUE(second->hasFocus());
}

TEST_F(TextBoxTest, ValidationOnLeavingMayKeepTheFocus) {
  int checks = 0, left = 0;
  first->set_valid([&](TextBox& b) {
    ++checks;
    return !b.text().isEmpty();
  });
  QObject::connect(first, &TextBox::left, [&] { ++left; });
  for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Return}) {
    QTest::keyClick(first, k);
    EXPECT_TRUE(first->hasFocus()) << k;
  }
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(left, 0);
  type_text(first, "1");
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(checks, 3);  // once per leaving
  EXPECT_EQ(left, 1);
}

TEST_F(TextBoxTest, ARefusedValueTakesTheFocusBackFromAClick) {
  first->set_valid([](TextBox& b) { return b.text() == "OK"; });
  second->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
  type_text(first, "OK");
  second->setFocus(Qt::MouseFocusReason);
  QTest::qWait(10);
  EXPECT_TRUE(second->hasFocus());
}

TEST(OptionGroupTest, ValueIsTheNumberOfTheChosenButton) {
  OptionGroup g;
  g.add_option("Option1", "netto");
  g.add_option("Option2", "brutto");
  g.add_option("Option3", "bez cen");
  EXPECT_EQ(g.value(), 0);
  std::vector<int> chosen;
  QObject::connect(&g, &OptionGroup::changed, [&](int v) { chosen.push_back(v); });
  g.show();
  QTest::mouseClick(testing::child<QRadioButton>(&g, "Option3"), Qt::LeftButton);
  EXPECT_EQ(g.value(), 3);
  g.set_value(2);  // from code: no change event
  EXPECT_EQ(g.value(), 2);
  g.set_value(0);
  EXPECT_EQ(g.value(), 0);
  EXPECT_EQ(chosen, std::vector<int>{3});
}

TEST(HistoryComboTest, RemembersLatestFirstOnceEachUpToItsLimit) {
  HistoryCombo c(nullptr, 3);
  for (const char* t : {"A", "B", "C", "A", "D"}) c.remember(t);
  EXPECT_EQ(c.history(), (std::vector<std::string>{"D", "A", "C"}));
  c.set_history({"X", "Y", "X", "Z", "W"});
  EXPECT_EQ(c.history(), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST(HistoryComboTest, EnterConfirmsAndRemembersWhatWasTyped) {
  Window w;
  auto* c = new HistoryCombo(&w);
  c->edit()->set_upper(true);
  (new QVBoxLayout(&w))->addWidget(c);
  ASSERT_TRUE(testing::show_active(&w));
  c->edit()->setFocus();
  QString confirmed;
  QObject::connect(c, &HistoryCombo::confirmed, [&](const QString& t) { confirmed = t; });
  type_text(c->edit(), QString::fromUtf8("śruba"));
  QTest::keyClick(c->edit(), Qt::Key_Return);
  EXPECT_EQ(confirmed, QString::fromUtf8("ŚRUBA"));
  EXPECT_EQ(c->history(), std::vector<std::string>{"ŚRUBA"});
  EXPECT_EQ(c->value(), "ŚRUBA");
}

TEST(PageFrameTest, PagesCountFromOneAndRunTheirHooks) {
  PageFrame f;
  f.add_page("Page1", "Dane");
  f.add_page("Page2", "Ceny");
  std::vector<int> activated;
  int hook = 0;
  f.set_on_activate(2, [&] { ++hook; });
  QObject::connect(&f, &PageFrame::page_activated, [&](int n) { activated.push_back(n); });
  EXPECT_EQ(f.active_page(), 1);
  f.set_active_page(2);
  EXPECT_EQ(f.active_page(), 2);
  EXPECT_EQ(f.page(2)->objectName(), "Page2");
  f.set_active_page(1);
  EXPECT_EQ(activated, (std::vector<int>{2, 1}));
  EXPECT_EQ(hook, 1);
}

TEST(ClockTimerTest, RunsOnTheContextClock) {
  TestClock clock;
  ClockTimer t(clock, 30000);
  int ticks = 0;
  t.set_handler([&] { ++ticks; });
  t.start();
  clock.advance(90000);
  EXPECT_EQ(ticks, 3);
  t.set_interval(5000);  // as the watcher does during a countdown
  clock.advance(4999);
  EXPECT_EQ(ticks, 3);
  clock.advance(1);
  EXPECT_EQ(ticks, 4);
  t.set_interval(0);
  EXPECT_FALSE(t.running());
  clock.advance(60000);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(clock.pending_timers(), 0);
}

TEST(ClockTimerTest, StopsWhenDestroyed) {
  TestClock clock;
  {
    ClockTimer t(clock, 1000);
    t.start();
    EXPECT_EQ(clock.pending_timers(), 1);
  }
  EXPECT_EQ(clock.pending_timers(), 0);
}

}  // namespace
}  // namespace qel::ui
