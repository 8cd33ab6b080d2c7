// The import dialog imp_qel driven through its controls, and its opener
// reached by check_sys option 5 through the registry.
#include "data/legacy_import/imp_qel_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/maintenance/check_sys.h"
#include "data/open/open_test_kit.h"
#include "data/register_data.h"
#include "old_version_folder.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/when_shown.h"

namespace qel::data {
namespace {

class ImpQel : public testing::OpenTest {
 protected:
  QPushButton* button(ImpQelWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }
  void tak(ImpQelWindow& w) { QTest::mouseClick(button(w, "bt_ok"), Qt::LeftButton); }
  std::string text_of(ImpQelWindow& w, const char* label) {
    return w.findChild<QLabel*>(label)->text().toStdString();
  }
};

TEST_F(ImpQel, ShowsItsTextsAndOptions) {
  ImpQelWindow w(cx_);
  EXPECT_EQ(text_of(w, "lbl_status"), "Czy na pewno chcesz kontynuować?");
  EXPECT_EQ(text_of(w, "lbl_main"),
            "Ścieżka do aktywnego katalogu z systemem  WIN_QEL  (do którego wczytają się dane)");
  EXPECT_EQ(w.letters()->count(), 3);
  EXPECT_EQ(w.letters()->value(), 1);
  EXPECT_EQ(w.findChild<ui::TextBox*>("pole_main")->value(), dir_.path().string());
  EXPECT_TRUE(w.findChild<ui::TextBox*>("pole_main")->isReadOnly());
  EXPECT_EQ(button(w, "bt_ok")->text().toStdString(), "TAK - import");
  EXPECT_EQ(button(w, "bt_end")->text().toStdString(), "REZYGNACJA");
}

TEST_F(ImpQel, AWrongFolderClosesTheDialog) {
  for (const char* folder : {"", "nie_ma"}) {
    ImpQelWindow w(cx_);
    w.show();
    w.old_folder()->set_value(folder);
    tak(w);
    EXPECT_FALSE(w.isVisible()) << folder;
    EXPECT_EQ(dialogs_->last().title, "CHYBA WPISAŁEŚ ZŁY KATALOG !");
    EXPECT_EQ(text_of(w, "lbl_status"), "") << "the status line is cleared";
  }
}

TEST_F(ImpQel, RefusingTheOverwriteKeepsTheDialogOpen) {
  testing::write_old_version(dir_ / "stary", text::CodePage::Cp852);
  add("CENNIK", {{"indeks", Value(7)}});
  ImpQelWindow w(cx_);
  w.show();
  w.old_folder()->set_value((dir_ / "stary").string());
  dialogs_->answer(ui::Answer::No);
  tak(w);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(button(w, "bt_ok")->isVisible());
  EXPECT_EQ(text_of(w, "lbl_status"), "Czy na pewno chcesz kontynuować?");
  EXPECT_EQ(s().used_areas().size(), 0u);
}

TEST_F(ImpQel, ImportsThroughTheDialog) {
  testing::write_old_version(dir_ / "stary", text::CodePage::Mazovia);
  ImpQelWindow w(cx_);
  w.show();
  dialogs_->reply((dir_ / "stary").string());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_browse"), Qt::LeftButton);
  EXPECT_EQ(w.old_folder()->value(), (dir_ / "stary").string());
  w.letters()->set_value(2);
  tak(w);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(button(w, "bt_ok")->isVisible());
  EXPECT_FALSE(button(w, "bt_end")->isVisible());
  EXPECT_EQ(text_of(w, "lbl_old"),
            "Pliki - Import danych z katalogu: " + (dir_ / "stary").string());
  bool waited = false;
  for (const auto& sh : dialogs_->shown())
    if (sh.kind == ui::Shown::Kind::Notice && sh.text == "C Z E K A J . . .") {
      waited = true;
      EXPECT_FALSE(sh.notice.is_open()) << "cleared at the end";
    }
  EXPECT_TRUE(waited);
  auto kody = store::Table::open(data_file(cx_, "KODY.DBF"), store::OpenMode::Shared, cx_.errors());
  ASSERT_TRUE(kody && kody->read(1));
  EXPECT_EQ(text::rtrim(kody->get(kody->field_index("nazwisko")).text()), "Żółkiewski");
  EXPECT_EQ(text::rtrim(kody->get(kody->field_index("pasword")).text()), "");
}

TEST_F(ImpQel, CheckSysOptionFiveOpensItThroughTheRegistry) {
  register_data(cx_.registry());
  cx_.vars->declare("test_moto", Value(true));
  bool shown = false;
  testkit::when_shown<ImpQelWindow>([&](ImpQelWindow& w) {
    shown = w.windowTitle() == "Import danych do WIN_QEL";
    QTest::mouseClick(w.findChild<QPushButton*>("bt_end"), Qt::LeftButton);
  });
  check_sys(cx_, 5);
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialogs_->last().text, "Operacja zakończona, uruchom program ponownie...");
  EXPECT_EQ(ends_, 1);
}

}  // namespace
}  // namespace qel::data
