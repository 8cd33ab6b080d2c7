#include "platform/ui/countdown_line.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/window.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

TEST(CountdownLineTest, ShowsOverAllWindowsAndBlocksNone) {
  Window w(nullptr, {.always_on_top = true});
  auto* edit = new QLineEdit(&w);
  (new QVBoxLayout(&w))->addWidget(edit);
  ASSERT_TRUE(testing::show_active(&w));
  edit->setFocus();

  CountdownLine line;
  line.show_text(
      "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: 20)       1200");
  EXPECT_TRUE(line.isVisible());
  EXPECT_EQ(line.text(),
            QString::fromUtf8("Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: "
                              "20)       1200"));
  Qt::WindowFlags f = line.windowFlags();
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(f & Qt::WindowTransparentForInput);
  EXPECT_FALSE(line.isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The window under it keeps working.
  QTest::qWait(20);
  EXPECT_EQ(QApplication::activeWindow(), &w);
  testing::type_text(edit, "abc");
  EXPECT_EQ(edit->text(), "abc");

  line.clear();
  EXPECT_FALSE(line.isVisible());
}

}  // namespace
}  // namespace qel::ui
