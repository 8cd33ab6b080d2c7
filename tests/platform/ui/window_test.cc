#include "platform/ui/window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::show_active;

TEST(WindowTest, StylesBecomeWindowFlags) {
  Window plain;
  EXPECT_TRUE(plain.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(plain.windowFlags() & Qt::FramelessWindowHint);

  Window styled(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true});
  EXPECT_FALSE(styled.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(styled.windowFlags() & Qt::WindowTitleHint);
  EXPECT_TRUE(styled.windowFlags() & Qt::WindowStaysOnTopHint);

  Window bare(nullptr, {.title_bar = false});
  EXPECT_TRUE(bare.windowFlags() & Qt::FramelessWindowHint);
}

TEST(WindowTest, FixedSizeHoldsTheSizeItWasShownWith) {
  Window w(nullptr, {.fixed_size = true});
  w.resize(320, 200);
  w.show();
  EXPECT_EQ(w.minimumSize(), QSize(320, 200));
  EXPECT_EQ(w.maximumSize(), QSize(320, 200));
}

TEST(WindowTest, WithoutCloseBoxOnlyItsOwnCodeClosesIt) {
  Window w(nullptr, {.close_box = false});
  w.show();
  // A close event at the native window is what the desktop's close sends.
  QCloseEvent from_desktop;
  QApplication::sendEvent(w.windowHandle(), &from_desktop);
  EXPECT_TRUE(w.isVisible());
  w.close();
  EXPECT_FALSE(w.isVisible());
}

struct EscCase {
  const char* what;
  bool closes;
  bool handler;
  bool visible_after;
  int handled;
};

TEST(WindowTest, EscapeDoesWhatTheWindowSays) {
  for (EscCase c : {EscCase{"nothing by default", false, false, true, 0},
                    EscCase{"closes", true, false, false, 0},
                    EscCase{"handler instead of closing", true, true, true, 1}}) {
    Window w;
    int handled = 0;
    w.set_escape_closes(c.closes);
    if (c.handler) w.set_escape([&] { ++handled; });
    ASSERT_TRUE(show_active(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.isVisible(), c.visible_after) << c.what;
    EXPECT_EQ(handled, c.handled) << c.what;
  }
}

TEST(WindowTest, KeyPreviewSeesKeysBeforeTheControls) {
  Window w;
  auto* edit = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  l->addWidget(edit);
  QString seen;
  w.set_key_preview([&](QKeyEvent& e) {
    seen += e.text();
    return e.text() == "x";  // the window keeps "x" for itself
  });
  ASSERT_TRUE(show_active(&w));
  edit->setFocus();
  testing::type_text(edit, "axb");
  EXPECT_EQ(seen, "axb");
  EXPECT_EQ(edit->text(), "ab");
  w.set_key_preview({});
  testing::type_text(edit, "x");
  EXPECT_EQ(edit->text(), "abx");
}

TEST(WindowTest, ActivateAndDeactivateHooksRun) {
  Window a, b;
  int on = 0, off = 0;
  a.set_on_activate([&] { ++on; });
  a.set_on_deactivate([&] { ++off; });
  ASSERT_TRUE(show_active(&a));
  EXPECT_EQ(on, 1);
  ASSERT_TRUE(show_active(&b));
  EXPECT_EQ(off, 1);
  a.bring_to_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a, 2000));
  EXPECT_EQ(on, 2);
}

TEST(WindowTest, BroughtToFrontFocusesItsFrontControl) {
  Window w;
  auto* first = new QLineEdit(&w);
  auto* end = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  l->addWidget(first);
  l->addWidget(end);
  w.set_front_control(end);
  ASSERT_TRUE(show_active(&w));
  first->setFocus();
  w.bring_to_front();
  EXPECT_TRUE(end->hasFocus());
}

}  // namespace
}  // namespace qel::ui
