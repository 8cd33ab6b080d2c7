// Number and date boxes typed into by real keys: what they refuse, what
// they show, leaving them with a part of a value, and a box that keeps what
// the clerk typed while the model holds the value it reads as.
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/text_box.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window.h"
#include "testkit/qt/keyboard.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

class TypedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = new QLineEdit(&w);
    next = new QLineEdit(&w);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(box);
    l->addWidget(next);
    ASSERT_TRUE(testing::show_active(&w));
  }
  QString typed(const QString& text) {
    box->clear();
    EXPECT_TRUE(testkit::focus(box));
    testkit::type(text);
    return box->text();
  }

  QWidget w;
  QLineEdit* box = nullptr;
  QLineEdit* next = nullptr;
};

TEST_F(TypedBoxTest, ANumberBoxRefusesWhatCannotBeItsNumber) {
  struct Case {
    int width, decimals;
    bool negative;
    const char* typed;
    const char* shown;
  } cases[] = {
      {12, 2, true, "15.25", "15.25"}, {12, 2, true, "15,25", "15.25"},
      {12, 2, true, "15.", "15."},     {12, 2, true, "15.255", "15.25"},
      {12, 2, true, "1a5", "15"},      {12, 2, true, "-80", "-80"},
      {12, 2, false, "-80", "80"},     {12, 2, true, "1.2.3", "1.23"},
      {8, 0, true, "15.25", "1525"},   {5, 2, true, "12345", "12"},
      {12, 2, true, "Zażółć", ""},
  };
  for (const Case& c : cases) {
    number_box(box, c.width, c.decimals, c.negative);
    EXPECT_EQ(typed(QString::fromUtf8(c.typed)).toStdString(), c.shown)
        << c.typed << " into N(" << c.width << "," << c.decimals << ")";
  }
}

TEST_F(TypedBoxTest, ADateBoxTakesTheDateAsTypedAndKeepsAPartOfOne) {
  date_box(box);
  EXPECT_EQ(typed("2026.12.27").toStdString(), "2026.12.27");
  EXPECT_EQ(typed("27-12").toStdString(), "2712");
  EXPECT_EQ(typed("2026.1x2").toStdString(), "2026.12");
  EXPECT_FALSE(box->hasAcceptableInput());
  testkit::press(Qt::Key_Tab);
  QTest::qWait(20);
  EXPECT_TRUE(box->hasFocus()) << "a part of a date is not left";
  EXPECT_EQ(typed("2026.02.30").toStdString(), "2026.02.30");
  EXPECT_FALSE(box->hasAcceptableInput()) << "no such day";
  typed("2026.02.28");
  testkit::press(Qt::Key_Tab);
  QTest::qWait(20);
  EXPECT_TRUE(next->hasFocus());
}

// Digits typed into a whole date replace its digits from the cursor on, the
// dots passed over; past its end the date takes no more.
TEST_F(TypedBoxTest, DigitsTypedIntoAWholeDateTypeOverIt) {
  date_box(box);
  struct Case {
    int cursor;
    const char* typed;
    const char* shown;
  } cases[] = {
      {0, "20261227", "2026.12.27"}, {5, "0", "2026.02.28"},  {4, "01", "2026.01.28"},
      {8, "3", "2026.12.38"},        {10, "5", "2026.12.28"},
  };
  for (int width : {0, 10}) {
    // A box of the date's own width types over as a wide one does.
    if (width) box->setMaxLength(width);
    date_box(box);
    for (const Case& c : cases) {
      box->setText(QStringLiteral("2026.12.28"));
      ASSERT_TRUE(testkit::focus(box));
      box->deselect();
      box->setCursorPosition(c.cursor);
      testkit::type(QString::fromUtf8(c.typed));
      EXPECT_EQ(box->text().toStdString(), c.shown)
          << c.typed << " at " << c.cursor << " width " << width;
    }
  }
  box->setText(QStringLiteral("2026.12.28"));
  ASSERT_TRUE(testkit::focus(box));  // all selected: typing replaces it
  testkit::type("2025");
  EXPECT_EQ(box->text().toStdString(), "2025");
  // The empty date of a blank field takes the digits as a date begun.
  for (int cursor : {0, 4, 10}) {
    box->setText(QStringLiteral("    .  .  "));
    ASSERT_TRUE(testkit::focus(box));
    box->deselect();
    box->setCursorPosition(cursor);
    testkit::type("20261227");
    EXPECT_EQ(box->text().toStdString(), "2026.12.27") << "at " << cursor;
    EXPECT_TRUE(box->hasAcceptableInput());
  }
}

// A window names its date boxes before it makes them; they type as dates
// once it shows.
TEST_F(TypedBoxTest, AWindowGivesItsNamedBoxesTheDateRuleWhenShown) {
  Window win;
  win.date_boxes({"pole_data"});
  auto* d = new QLineEdit(&win);
  d->setObjectName("pole_data");
  auto* other = new QLineEdit(&win);
  auto* l = new QVBoxLayout(&win);
  l->addWidget(d);
  l->addWidget(other);
  d->setText(QStringLiteral("2026.12.29"));
  ASSERT_TRUE(testing::show_active(&win));
  ASSERT_TRUE(testkit::focus(d));
  d->deselect();
  d->setCursorPosition(0);
  testkit::type("20261228");
  EXPECT_EQ(d->text().toStdString(), "2026.12.28");
  ASSERT_TRUE(testkit::focus(other));
  testkit::type("20261228");
  EXPECT_EQ(other->text().toStdString(), "20261228") << "other boxes keep plain typing";
}

TEST_F(TypedBoxTest, ALayoutAsksATextBoxForANumberByItsProperties) {
  auto* t = new TextBox(&w);
  t->setMaxLength(12);
  t->setProperty("decimals", 2);
  t->setProperty("positive", true);
  w.layout()->addWidget(t);
  t->clear();
  ASSERT_TRUE(testkit::focus(t));
  testkit::type("-8x0.5");
  EXPECT_EQ(t->text().toStdString(), "80.5");
}

// The model holds 15 while "15.00" is typed; once the box is left it shows 15.
TEST_F(TypedBoxTest, ABoxKeepsWhatWasTypedWhileItHasTheFocus) {
  typed("15.00");
  show_value(box, Value(15.0));
  EXPECT_EQ(box->text().toStdString(), "15.00");
  show_value(box, Value(16.0));
  EXPECT_EQ(box->text().toStdString(), "16") << "a value of its own is shown";
  typed("15.00");
  next->setFocus();
  show_value(box, Value(15.0));
  EXPECT_EQ(box->text().toStdString(), "15");
  EXPECT_EQ(box_value(Value(Date()), "2026.12.2"), Value(*Date::from_ymd(2026, 12, 2)));
  EXPECT_EQ(box_value(Value(Date()), "2026.1"), Value(Date()));
  EXPECT_EQ(box_value(Value(0.0), "2,5"), Value(2.5));
  EXPECT_EQ(box_text(Value(*Date::from_ymd(2026, 12, 27))).toStdString(), "2026.12.27");
}

// A text padded to its field's width, shown in a box the clerk is not in,
// shows its first letters: the box is not left scrolled to its end.
TEST_F(TypedBoxTest, ABoxNotTypedInShowsItsTextFromTheStart) {
  next->setFocus();
  const std::string padded = "Olej 5W30" + std::string(71, ' ');
  show_value(box, Value(padded));
  EXPECT_EQ(box->text().toStdString(), padded);
  EXPECT_EQ(box->cursorPosition(), 0);
  // Typed into, the box keeps the clerk's place.
  typed("Olej");
  show_value(box, Value(std::string("Olej 5W40")));
  EXPECT_EQ(box->cursorPosition(), box->text().size());
}

}  // namespace
}  // namespace qel::ui
