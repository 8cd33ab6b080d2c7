#include "platform/ui/window_registry.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/window.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

Window* make_window(int* made, QLineEdit** front = nullptr) {
  ++*made;
  auto* w = new Window;
  w->set_release_on_close(true);
  auto* edit = new QLineEdit(w);
  edit->setObjectName("pole_seek");
  (new QVBoxLayout(w))->addWidget(edit);
  w->set_front_control(edit);
  if (front) *front = edit;
  return w;
}

TEST(WindowRegistryTest, KeepsOneWindowPerKindAndBringsItToTheFront) {
  WindowRegistry reg;
  int made = 0;
  QLineEdit* seek = nullptr;
  auto first = reg.open("spr_obj", [&] { return make_window(&made, &seek); });
  ASSERT_TRUE(first.created);
  ASSERT_TRUE(QTest::qWaitForWindowActive(first.window, 2000));

  Window other;
  ASSERT_TRUE(testing::show_active(&other));
  auto again = reg.open("SPR_OBJ", [&] { return make_window(&made); });
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.window, first.window);
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(first.window, 2000));
  EXPECT_TRUE(seek->hasFocus());
  reg.close_all();
}

TEST(WindowRegistryTest, AReleasedWindowFreesItsName) {
  WindowRegistry reg;
  int made = 0;
  auto opened = reg.open("qel_obj", [&] { return make_window(&made); });
  QPointer<QWidget> w = opened.window;
  EXPECT_TRUE(reg.is_open("qel_obj"));
  w->close();  // released on close
  QTest::qWait(0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(reg.is_open("qel_obj"));
  EXPECT_TRUE(reg.names().empty());
  EXPECT_TRUE(reg.open("qel_obj", [&] { return make_window(&made); }).created);
  EXPECT_EQ(made, 2);
  reg.close_all();
}

TEST(WindowRegistryTest, KindsSharingAHandleAreOpenOneAtATime) {
  WindowRegistry reg;
  int made = 0;
  auto rez = reg.open("zlec_obj", [&] { return make_window(&made); });
  rez.window->setObjectName("ser_rez");
  // The production orders' button finds the reservations window open.
  auto prod = reg.open("zlec_obj", [&] { return make_window(&made); });
  EXPECT_FALSE(prod.created);
  EXPECT_EQ(prod.window->objectName(), "ser_rez");
  EXPECT_FALSE(reg.bring_to_front("zmc_obj"));
  reg.close("zlec_obj");
  EXPECT_FALSE(reg.is_open("zlec_obj"));
}

}  // namespace
}  // namespace qel::ui
