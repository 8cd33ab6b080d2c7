#include "shell/services/printer_settings_window.h"

#include <QApplication>
#include <QKeyEvent>

#include "windows_fixture.h"

namespace qel::shell::services {
namespace {

class PrinterSettingsWindowTest : public WindowsTest {
 protected:
  std::filesystem::path list() { return cdrive / "tarmel" / "lista_drukarek.csv"; }
  void write_list(const std::string& bytes) {
    std::filesystem::create_directories(list().parent_path());
    testkit::write_file(list(), bytes);
  }
  PrinterSettings* open() {
    PrinterSettings* w = ustaw_druk(cx);
    EXPECT_NE(w, nullptr);
    return w;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    const std::string all = testkit::read_file(list());
    size_t start = 0;
    for (size_t e; (e = all.find("\r\n", start)) != std::string::npos; start = e + 2)
      out.push_back(all.substr(start, e - start));
    return out;
  }
};

TEST_F(PrinterSettingsWindowTest, WithoutAListSavingWritesTwentyFiveEmptyRowsInOrder) {
  PrinterSettings* w = open();
  EXPECT_TRUE(std::filesystem::is_directory(cdrive / "tarmel")) << "c:\\tarmel created";
  EXPECT_EQ(w->windowTitle(), "Ustawienia drukarek");
  EXPECT_EQ(child<QWidget>(w, "bkas_4")->isEnabled(), false);
  child<QPushButton>(w, "bt_zapisz2")->click();
  const auto l = lines();
  ASSERT_EQ(l.size(), 25u);
  EXPECT_EQ(l[0], "\"QEL\"\t1\t\"\"");
  EXPECT_EQ(l[6], "\"QEL\"\t7\t\"\"");
  EXPECT_EQ(l[7], "\"VUD\"\t1\t\"\"");
  EXPECT_EQ(l[12], "\"YOP\"\t1\t\"\"");
  EXPECT_EQ(l[17], "\"YEM\"\t1\t\"\"");
  EXPECT_EQ(l[24], "\"KAS\"\t4\t\"\"");
  EXPECT_FALSE(w->isVisible()) << "closes after the save";
}

TEST_F(PrinterSettingsWindowTest, RowsOfTheListShowInTheirSlotsTheLaterOneWinning) {
  write_list(
      "\"QEL\"\t4\t\"Magazyn-1\"\r\n\"QEL\"\t4\t\"Drugi\"\r\n\"KAS\"\t5\t\"Kasa5\"\r\n"
      "\"QEL\"\t8\t\"Osma\"\r\n\"ABC\"\t1\t\"Obca\"\r\n\"YEM\"\t2\t\"\"\r\n");
  PrinterSettings* w = open();
  EXPECT_FALSE(child<QCheckBox>(w, "cqel_4")->isChecked());
  EXPECT_EQ(child<QLineEdit>(w, "tqel_4")->text(), "Drugi");
  EXPECT_TRUE(child<QPushButton>(w, "bqel_4")->isEnabled());
  EXPECT_TRUE(child<QCheckBox>(w, "cyem_2")->isChecked());
  EXPECT_TRUE(child<QLineEdit>(w, "tqel_4")->isReadOnly());
  child<QPushButton>(w, "bt_zapisz1")->click();
  const auto l = lines();
  ASSERT_EQ(l.size(), 25u);
  EXPECT_EQ(l[3], "\"QEL\"\t4\t\"Drugi\"");
  for (const std::string& line : l) {
    EXPECT_EQ(line.find("Kasa5"), std::string::npos);
    EXPECT_EQ(line.find("Osma"), std::string::npos);
    EXPECT_EQ(line.find("ABC"), std::string::npos);
  }
}

TEST_F(PrinterSettingsWindowTest, CheckBoxRuleAndThePrinterChoice) {
  write_list("\"QEL\"\t2\t\"Magazyn-1\"\r\n");
  PrinterSettings* w = open();
  auto* ask1 = child<QCheckBox>(w, "cqel_1");
  auto* pick1 = child<QPushButton>(w, "bqel_1");
  EXPECT_FALSE(pick1->isEnabled());
  ask1->setChecked(false);
  EXPECT_TRUE(pick1->isEnabled());
  dialogs->reply("biuro");
  pick1->click();
  EXPECT_EQ(dialogs->last().choices, (std::vector<std::string>{"Magazyn-1", "biuro"}));
  EXPECT_EQ(child<QLineEdit>(w, "tqel_1")->text(), "biuro");
  // A cleared box without a printer chosen still saves an empty name.
  child<QCheckBox>(w, "cqel_3")->setChecked(false);
  // Ticking a box over a shown name keeps the name on screen but saves it empty.
  child<QCheckBox>(w, "cqel_2")->setChecked(true);
  EXPECT_EQ(child<QLineEdit>(w, "tqel_2")->text(), "Magazyn-1");
  // A cancelled choice empties the row.
  child<QCheckBox>(w, "cvud_1")->setChecked(false);
  dialogs->reply("Magazyn-1");
  child<QPushButton>(w, "bvud_1")->click();
  dialogs->cancel();
  child<QPushButton>(w, "bvud_1")->click();
  EXPECT_EQ(child<QLineEdit>(w, "tvud_1")->text(), "");
  w->save();
  const auto l = lines();
  EXPECT_EQ(l[0], "\"QEL\"\t1\t\"biuro\"");
  EXPECT_EQ(l[1], "\"QEL\"\t2\t\"\"");
  EXPECT_EQ(l[2], "\"QEL\"\t3\t\"\"");
  EXPECT_EQ(l[7], "\"VUD\"\t1\t\"\"");
  PrinterSettings* again = open();
  EXPECT_EQ(child<QLineEdit>(again, "tqel_2")->text(), "");
  EXPECT_EQ(child<QLineEdit>(again, "tqel_1")->text(), "biuro");
}

TEST_F(PrinterSettingsWindowTest, CancelAndEscLeaveTheFileUntouched) {
  write_list("\"QEL\"\t1\t\"Stara\"\r\n");
  PrinterSettings* w = open();
  child<QCheckBox>(w, "cqel_1")->setChecked(true);
  child<QPushButton>(w, "bt_rezygnacja")->click();
  EXPECT_FALSE(w->isVisible());
  PrinterSettings* w2 = open();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w2, &esc);
  EXPECT_FALSE(w2->isVisible());
  EXPECT_EQ(testkit::read_file(list()), "\"QEL\"\t1\t\"Stara\"\r\n");
}

TEST_F(PrinterSettingsWindowTest, NoFolderForTheListNoWindow) {
  v().set(settings::drive_variable('c'), Value(""));
  EXPECT_EQ(ustaw_druk(cx), nullptr);
  EXPECT_EQ(dialogs->last().title, "Nie mogę utworzyć foldera c:\\tarmel...");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
}

}  // namespace
}  // namespace qel::shell::services
