// The photos of a service order and the picture viewer: a free slot asks
// for a file, a gone photo is cleared (but not one on a folder that cannot
// be reached), a second photo goes into the open viewer, and the timer's
// focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "crm/pictures/picture_viewer_window.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "service/workshop/pok_pic_zl_window.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Fixture with two real pictures in a temporary folder and order 55, whose photo paths lie in the
// ZLC fields named pic_ and the slot's number. set_slots() and slot() go to the table directly,
// past the window under test.
class PhotosTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(file("zdjecia"));
    for (const char* n : {"a.jpg", "b.jpg"}) {
      // The files have to be true images: a slot counts as shown when its label holds a pixmap,
      // which needs a file that can be decoded.
      QImage img(64, 48, QImage::Format_RGB32);
      img.fill(Qt::blue);
      ASSERT_TRUE(img.save(QString::fromStdString((file("zdjecia") / n).string()), "JPG"));
    }
    order(55, 42, {{"klient", Value(9)}, {"data", Value(*Date::from_ymd(2026, 3, 1))}});
  }
  void set_slots(const std::vector<std::pair<int, std::string>>& paths) {
    ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(55, 6))));
    for (const auto& [n, p] : paths)
      ASSERT_TRUE(s().replace("ZLC", {{"pic_" + std::to_string(n), Value(p)}}));
  }
  std::string slot(int n) {
    EXPECT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(55, 6))));
    return text::alltrim(trade::txt(s(), "ZLC", "pic_" + std::to_string(n)));
  }
  // A label that is missing and a label without a picture both count as not shown.
  bool shows(PokPicZlWindow& w, int n) {
    auto* l = child<QLabel>(w, QString("Image%1").arg(n));
    return l && !l->pixmap().isNull();
  }
  std::string a() { return (file("zdjecia") / "a.jpg").string(); }
  std::string b() { return (file("zdjecia") / "b.jpg").string(); }
};

TEST_F(PhotosTest, AFreeSlotAsksForAFileACancelLeavesItEmpty) {
  PokPicZlWindow w(cx_, 55);
  open(w);
  EXPECT_EQ(w.windowTitle(), "Zdjęcia pojazdu - zlecenie: 55");
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(shows(w, n)) << n;
  // The reply has to be ready before the click, because the file dialog opens and closes inside
  // the click's handler.
  dialogs_->reply(a());
  QTest::mouseClick(child<QLabel>(w, "Image3"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().title, "Wyszukiwanie pliku ze zdjęciem");
  EXPECT_EQ(slot(3), a());
  EXPECT_TRUE(shows(w, 3));
  dialogs_->cancel();
  QTest::mouseClick(child<QLabel>(w, "Image8"), Qt::LeftButton);
  EXPECT_EQ(slot(8), "");
  EXPECT_FALSE(shows(w, 8));
}

// Three slots for three outcomes: the first file exists and is shown; the second is gone from a
// folder that exists, so its path is cleared; the fifth lies in a folder that doesn't exist, so
// its path is kept though nothing is shown.
TEST_F(PhotosTest, AGonePhotoIsClearedAtTheNextOpeningAnUnreachableOneKept) {
  set_slots({{1, a()}, {2, b()}, {5, "/nie/ma/takiego/udzialu/c.jpg"}});
  // The file is removed before the window is built, because missing photos are looked for at
  // opening.
  std::filesystem::remove(file("zdjecia") / "b.jpg");
  PokPicZlWindow w(cx_, 55);
  open(w);
  EXPECT_TRUE(shows(w, 1));
  EXPECT_EQ(slot(1), a());
  EXPECT_EQ(slot(2), "");
  EXPECT_EQ(slot(5), "/nie/ma/takiego/udzialu/c.jpg");
  EXPECT_FALSE(shows(w, 5));
  dialogs_->reply(a());  // the cleared slot offers the file dialog again
  QTest::mouseClick(child<QLabel>(w, "Image2"), Qt::LeftButton);
  EXPECT_EQ(slot(2), a());
}

TEST_F(PhotosTest, ASecondPhotoGoesIntoTheOpenViewerAndTheTimerFindsRezygnacja) {
  ASSERT_TRUE(std::filesystem::copy_file(file("zdjecia") / "a.jpg", file("zdjecia") / "c.jpg"));
  set_slots({{1, a()}, {4, (file("zdjecia") / "c.jpg").string()}});
  PokPicZlWindow w(cx_, 55);
  open(w);
  QTest::mouseClick(child<QLabel>(w, "Image1"), Qt::LeftButton);
  auto* viewer = cx_.windows->find_as<crm::PictureViewerWindow>("pic_obj");
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->picture(), file("zdjecia") / "a.jpg");
  // A client missing from KLI: eight blanks between the date and the code.
  EXPECT_EQ(viewer->windowTitle().toStdString(), "Zlecenie: 55 z dnia: 2026.03.01        (9)");
  QApplication::processEvents();
  QApplication::setActiveWindow(&w);  // the clerk back in the photos
  QTest::mouseClick(child<QLabel>(w, "Image4"), Qt::LeftButton);
  QApplication::processEvents();
  // The same pointer as before: the viewer was reused and not closed and opened again.
  EXPECT_EQ(cx_.windows->find_as<crm::PictureViewerWindow>("pic_obj"), viewer);
  EXPECT_EQ(viewer->picture(), file("zdjecia") / "c.jpg");
  EXPECT_EQ(QApplication::focusWidget(), viewer->zamknij()) << "Zamknij of the viewer";
  // The registry finds one window under pic_obj, so a second viewer that missed registration would
  // go unnoticed there. Counting the application's top-level widgets by object name catches it.
  int viewers = 0;
  for (QWidget* t : QApplication::topLevelWidgets()) viewers += t->objectName() == "pok_pic";
  EXPECT_EQ(viewers, 1);

  auto* end = child<QPushButton>(w, "bt_end");
  QApplication::setActiveWindow(&w);
  // Focus is first moved to another widget, so that Rezygnacja can get it from the timer alone.
  // The test's clock is advanced, so nothing waits in real time.
  child<QLabel>(w, "Image2")->setFocus();
  clock_->advance(5000);  // a viewer is open: the focus stays
  EXPECT_FALSE(end->hasFocus());
  viewer->close();
  // Pending events are handled before the registry is asked, so that the closing has been carried
  // through.
  QApplication::processEvents();
  EXPECT_FALSE(cx_.windows->is_open("pic_obj"));
  // A widget can take the keyboard focus only in the active window, so the photos are activated
  // again before the timer runs.
  QApplication::setActiveWindow(&w);
  clock_->advance(5000);
  EXPECT_TRUE(end->hasFocus());
}

}  // namespace
}  // namespace qel::service::testing
