#include "platform/report/preview_window.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "demo_data.h"
#include "platform/report/page_painter.h"

namespace qel::report {
namespace {

TEST(Preview, TurnsPagesAndZooms) {
  ErrorSink errors;
  auto doc = testing::render_demo(errors);
  ASSERT_TRUE(doc) << errors.last().message;
  ASSERT_EQ(doc->pages.size(), 2u);
  PreviewWindow w(*doc);
  w.show();
  auto* counter = w.findChild<QLabel*>("strona");
  auto* next = w.findChild<QToolButton*>("nastepna");
  auto* prev = w.findChild<QToolButton*>("poprzednia");
  ASSERT_TRUE(counter && next && prev);
  EXPECT_EQ(counter->text(), "Strona 1 z 2");
  EXPECT_FALSE(prev->isEnabled());
  const QSize at100 = w.page_view()->pixmap().size();
  EXPECT_GT(at100.height(), at100.width());

  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(w.page(), 1);
  EXPECT_EQ(counter->text(), "Strona 2 z 2");
  EXPECT_FALSE(next->isEnabled());
  QTest::keyClick(&w, Qt::Key_Home);
  EXPECT_EQ(w.page(), 0);
  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.page(), 1);

  w.set_zoom(200);
  EXPECT_EQ(w.findChild<QComboBox*>("powiekszenie")->currentText(), "200%");
  EXPECT_NEAR(w.page_view()->pixmap().width(), 2 * at100.width(), 2);

  QSignalSpy print(&w, &PreviewWindow::print_requested);
  QTest::mouseClick(w.findChild<QPushButton*>("drukuj"), Qt::LeftButton);
  EXPECT_EQ(print.count(), 1);
  QTest::mouseClick(w.findChild<QPushButton*>("zamknij"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST(Preview, FitsTheScreenItOpensOn) {
  ErrorSink errors;
  auto doc = testing::render_demo(errors);
  ASSERT_TRUE(doc) << errors.last().message;
  PreviewWindow w(*doc);
  w.show();
  ASSERT_TRUE(w.screen());
  const QRect area = w.screen()->availableGeometry();
  EXPECT_LE(w.frameGeometry().height(), area.height()) << "its bottom and scroll bar stay reachable";
  EXPECT_TRUE(area.contains(w.geometry())) << area.height() << " " << w.geometry().height();
}

TEST(PageImage, DrawsBoxesAndText) {
  Document doc;
  doc.page = PageSetup{100, 50};
  Page p;
  p.ops.emplace_back(BoxOp{{10, 10, 20, 10}, 0, 0, 0xFF0000});
  p.ops.emplace_back(TextOp{{40, 10, 50, 10}, "Żółw", FontSpec{"DejaVu Sans", 20}});
  doc.pages.push_back(p);
  const QImage img = page_image(doc, 0, 254);  // 10 px to the mm
  ASSERT_EQ(img.size(), QSize(1000, 500));
  EXPECT_EQ(img.pixel(200, 150), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(50, 50), qRgb(255, 255, 255));
  int dark = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 400; x < 900; ++x) dark += qGray(img.pixel(x, y)) < 128;
  EXPECT_GT(dark, 500);
}

}  // namespace
}  // namespace qel::report
