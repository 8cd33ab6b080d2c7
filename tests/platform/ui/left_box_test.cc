// Leaving a line edit: the reaction comes once for every leaving, changed
// or not, and not when another window only borrows the focus.
#include "platform/ui/left_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/text_box.h"
#include "testkit/qt/keyboard.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testkit::focus;
using testkit::press;
using testkit::type;

// A box with the reaction, a box after it and a button; the focus in the box.
struct Form {
  explicit Form(QLineEdit* b = nullptr) {
    box = b ? b : new QLineEdit;
    box->setParent(&w);
    next = new QLineEdit(&w);
    button = new QPushButton(&w);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(box);
    l->addWidget(next);
    l->addWidget(button);
    on_left(box, &w, [this] { ++left; });
    EXPECT_TRUE(testing::show_active(&w));
    EXPECT_TRUE(focus(box));
  }
  void click(QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    QApplication::processEvents();
  }

  QWidget w;
  QLineEdit* box;
  QLineEdit* next;
  QPushButton* button;
  int left = 0;
};

TEST(LeftBox, EveryLeavingRunsTheReactionOnce) {
  const struct {
    const char* what;
    std::function<void(Form&)> act;
    int left;  // reactions
    bool still_in_box;
  } cases[] = {
      {"Enter", [](Form&) { press(Qt::Key_Return); }, 1, true},
      {"keypad Enter", [](Form&) { press(Qt::Key_Enter, nullptr, Qt::KeypadModifier); }, 1, true},
      {"Tab unchanged", [](Form&) { press(Qt::Key_Tab); }, 1, false},
      {"Tab changed",
       [](Form&) {
         type("AB");
         press(Qt::Key_Tab);
       },
       1, false},
      {"Shift+Tab unchanged", [](Form&) { press(Qt::Key_Backtab, nullptr, Qt::ShiftModifier); }, 1,
       false},
      {"click elsewhere", [](Form& f) { f.click(f.next); }, 1, false},
      {"focus set elsewhere by the window", [](Form& f) { f.next->setFocus(); }, 1, false},
      {"Enter then Tab",
       [](Form&) {
         press(Qt::Key_Return);
         press(Qt::Key_Tab);
       },
       2, false},
      {"Enter then a click elsewhere",
       [](Form& f) {
         press(Qt::Key_Return);
         f.click(f.next);
       },
       2, false},
      {"left, back and left again unchanged",
       [](Form& f) {
         press(Qt::Key_Tab);
         focus(f.box);
         press(Qt::Key_Tab);
       },
       2, false},
      {"another window activated and closed",
       [](Form& f) {
         type("AB");
         auto other = std::make_unique<QWidget>();
         testing::show_active(other.get());
         other->close();
         testing::show_active(&f.w);
       },
       0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form f;
    c.act(f);
    QApplication::processEvents();
    EXPECT_EQ(f.left, c.left);
    EXPECT_EQ(f.box->hasFocus(), c.still_in_box);
  }
}

TEST(LeftBox, AnEnterThatMovesTheFocusOnIsOneLeaving) {
  const struct {
    const char* what;
    bool text_box;        // the form's box: Enter moves on by itself
    bool reaction_moves;  // the reaction puts the focus on the button
    const char* focus_on;
  } cases[] = {
      {"the box moves on", true, false, "next"},
      {"the reaction moves it", false, true, "button"},
      {"the reaction moves it from a box that would move on", true, true, "button"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form f(c.text_box ? new TextBox : nullptr);
    if (c.reaction_moves) on_left(f.box, &f.w, [&f] { f.button->setFocus(); });
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.left, 1);
    QWidget* expected =
        std::string(c.focus_on) == "next" ? static_cast<QWidget*>(f.next) : f.button;
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
}

TEST(LeftBox, APartOfANumberIsNotLeft) {
  Form f;
  number_box(f.box, 10, 2);
  f.box->clear();
  type("-");
  press(Qt::Key_Return);
  press(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(f.left, 0);
  EXPECT_TRUE(f.box->hasFocus());
}

}  // namespace
}  // namespace qel::ui
