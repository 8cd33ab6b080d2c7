/*
 * Checks the picture viewer in three steps: picture_file decides whether a path may be shown,
 * picture_caption builds the title from the current service order in ZLC and its client in KLI,
 * and pok_pic opens the window or reuses the open one. The fixture writes two real pictures and
 * two decoys to disk; their different sizes tell the tests which picture is on show.
 */
#include "crm/pictures/picture_viewer_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "crm/pictures/picture_view.h"
#include "crm_fixture.h"
#include "platform/ui/window_registry.h"

namespace fs = std::filesystem;

namespace qel::crm {
namespace {

class PictureViewerTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // "Auto.JPG" and "tyl.bmp" are later asked for in another letter case, so the lookup has to
    // ignore case even where the file system does not.
    fs::create_directories(dir_ / "zdjecia");
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir_ / "zdjecia" / "Auto.JPG").string()), "JPG"));
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString((dir_ / "zdjecia" / "tyl.bmp").string()), "BMP"));
    std::ofstream(dir_ / "zdjecia" / "opis.txt") << "tekst";
    // A directory with a picture's extension: the name alone must not be enough.
    fs::create_directories(dir_ / "zdjecia" / "katalog.jpg");
  }
  // Kept out of SetUp because the caption test first needs a state without these tables.
  void orders() {
    make_table("ZLC", {{"ZLECENIE", 'N', 6}, {"DATA", 'D', 8}, {"KLIENT", 'N', 6}}, {});
    make_table("KLI", {{"KOD", 'N', 6}, {"IMIE", 'C', 20}, {"NAZWISKO", 'C', 30}},
               {{"kli1", "STR(kod,6)"}});
  }
};

TEST_F(PictureViewerTest, OnlyRegularJpgOrBmpFiles) {
  struct Case {
    const char* path;
    bool shown;
  };
  for (const Case& c : {Case{"zdjecia\\auto.jpg", true}, Case{"zdjecia\\TYL.BMP", true},
                        Case{"zdjecia\\opis.txt", false}, Case{"zdjecia\\katalog.jpg", false},
                        Case{"zdjecia\\brak.jpg", false}, Case{"", false}})
    EXPECT_EQ(!picture_file(cx_, c.path).empty(), c.shown) << c.path;
}

TEST_F(PictureViewerTest, CaptionFromTheServiceOrderAndItsClient) {
  EXPECT_EQ(picture_caption(cx_), "Zdjęcie") << "no service order";
  orders();
  row("ZLC", {{"zlecenie", Value(123)},
              {"data", Value(*Date::from_ymd(2024, 3, 5))},
              {"klient", Value(77)}});
  // The caption puts four spaces after the date, then first name, space, surname and three spaces
  // before the code. With both names empty that leaves 4 + 1 + 3 = 8 spaces.
  EXPECT_EQ(picture_caption(cx_), "Zlecenie: 123 z dnia: 2024.03.05" + std::string(8, ' ') + "(77)")
      << "a client missing from KLI";
  row("KLI", {{"kod", Value(77)}, {"imie", Value("Jan ")}, {"nazwisko", Value("Kos")}});
  // The caption describes the order on which ZLC stands, so the pointer is put on the single order
  // first.
  s().go_top("ZLC");
  EXPECT_EQ(picture_caption(cx_), "Zlecenie: 123 z dnia: 2024.03.05    Jan Kos   (77)");
}

TEST_F(PictureViewerTest, OneViewerTakesTheNextPicture) {
  ASSERT_TRUE(pok_pic(cx_, "zdjecia\\auto.jpg").logical());
  auto* w = cx_.windows->find_as<PictureViewerWindow>("pic_obj");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->image().width(), 40);
  // Another active window takes the focus away from the viewer; the next call must bring the
  // viewer forward again and not just swap the image.
  QWidget opener;  // the window the next picture is chosen in
  opener.show();
  QApplication::setActiveWindow(&opener);
  ASSERT_TRUE(pok_pic(cx_, "zdjecia\\tyl.bmp").logical());
  QApplication::processEvents();
  EXPECT_EQ(cx_.windows->find_as<PictureViewerWindow>("pic_obj"), w) << "no second window";
  EXPECT_EQ(QApplication::focusWidget(), w->zamknij()) << "the viewer's Zamknij";
  EXPECT_EQ(w->image().width(), 10);
  EXPECT_FALSE(pok_pic(cx_, "zdjecia\\opis.txt").logical());
  EXPECT_EQ(dialogs_->last().text,
            "Nie mogę pokazać pliku: zdjecia\\opis.txt - to nie jest zdjęcie JPG ani BMP...");
  // The viewer belongs to the context's window registry, so it is closed before the fixture goes
  // away.
  cx_.windows->close("pic_obj");
}

TEST_F(PictureViewerTest, ThePictureFillsItsBoxAndADoubleClickCloses) {
  // The window deletes itself on closing. QPointer turns null when that happens, so the checks
  // after the double click can accept both a window already deleted and one that is merely hidden.
  QPointer<PictureViewerWindow> w = new PictureViewerWindow(cx_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  ASSERT_TRUE(w->show_picture(picture_file(cx_, "zdjecia\\auto.jpg")));
  w->resize(900, 700);
  w->show();
  QApplication::processEvents();
  auto* box = w->findChild<QLabel*>("Image1");
  const QSize shown = box->pixmap().size();
  // Scaling stops when the first side reaches the box, so one matching side is enough. The source
  // is 40 by 20, a ratio of 2; the tolerance covers rounding to whole pixels.
  EXPECT_TRUE(shown.width() == box->width() || shown.height() == box->height())
      << shown.width() << "x" << shown.height() << " in " << box->width() << "x" << box->height();
  EXPECT_NEAR(double(shown.width()) / shown.height(), 2.0, 0.05) << "its proportions kept";
  QTest::mouseDClick(box, Qt::LeftButton);
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  delete w.data();  // gone with this test's context
}

}  // namespace
}  // namespace qel::crm
