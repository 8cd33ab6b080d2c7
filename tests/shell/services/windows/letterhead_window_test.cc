#include "shell/services/letterhead_window.h"

#include <QImage>

#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "windows_fixture.h"

namespace qel::shell::services {
namespace {

class LetterheadWindowTest : public WindowsTest {
 protected:
  LetterheadWindowTest() {
    v().declare("line_adr1", Value("  Firma Testowa Sp. z o.o.  "));
    settings::declare_group(cx, settings::groups::kLogo);
  }
  static void picture(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(file.string()), "JPG"));
  }
  vars::VarStore saved() {
    vars::VarStore s;
    EXPECT_TRUE(s.restore(data / "LOGO.MEM"));
    return s;
  }
};

TEST_F(LetterheadWindowTest, WithoutLogoMemThePlaceholdersShowAndGotoweWritesTheFile) {
  Letterhead* w = def_pap(cx);
  EXPECT_EQ(w->windowTitle(), "Definiowanie papieru firmowego");
  EXPECT_FALSE(w->window_style().close_box);
  EXPECT_EQ(w->lab_1().text(), "Firma Testowa Sp. z o.o.");
  EXPECT_EQ(w->lab_2().text(), "Firma Testowa Sp. z o.o.");
  EXPECT_EQ(w->edit1().toPlainText(), "00-000 Miasto\nul. Przykładowa 1");
  EXPECT_FALSE(w->ch_logo().isChecked());
  EXPECT_FALSE(w->ch_db().isChecked());
  EXPECT_EQ(child<QLabel>(w, "lab_typ")->text(), "Magazyn");
  EXPECT_FALSE(std::filesystem::exists(data / "LOGO.MEM")) << "opening writes nothing";

  w->edit2().setPlainText("Nowa firma\nul. Nowa 2");
  w->ch_logo().setChecked(true);
  w->pole_pth().setText("c:\\logo");
  w->folder(5).setText("c:\\logo\\m5");
  child<QPushButton>(w, "bt_gotowe")->click();
  EXPECT_FALSE(w->isVisible());
  const vars::VarStore s = saved();
  EXPECT_EQ(s.get("mb_logo5").text(), "Nowa firma\r\nul. Nowa 2");
  EXPECT_EQ(s.get("mb_logo_fak").text(), "T");
  EXPECT_EQ(s.get("mb_logo_db").text(), "N");
  EXPECT_EQ(s.get("mb_logo_pth").text(), "c:\\logo");
  EXPECT_EQ(s.get("mb_logo_p5").text(), "c:\\logo\\m5");
  EXPECT_EQ(s.get("mb_logo1").text(), "Firma Testowa Sp. z o.o.");
  EXPECT_TRUE(s.exists("mb_logo_p8"));
  EXPECT_EQ(v().get("mb_logo_fak").text(), "T") << "in force at once";
}

TEST_F(LetterheadWindowTest, OpeningReadsTheDataFoldersFileOverTheLiveSettings) {
  v().set("mb_logo2", Value("z logowania"));
  vars::VarStore file;
  file.declare("mb_logo2", Value("z pliku"));
  file.declare("mb_logo1", Value("stara nazwa"));
  file.declare("mb_logo_db2", Value("T"));
  ASSERT_TRUE(file.save(data / "LOGO.MEM"));
  Letterhead* w = def_pap(cx);
  EXPECT_EQ(w->edit1().toPlainText(), "z pliku");
  EXPECT_EQ(w->lab_1().text(), "Firma Testowa Sp. z o.o.") << "name lines always from line_adr1";
  EXPECT_TRUE(w->ch_db2().isChecked());
  child<QPushButton>(w, "bt_rezygnacja")->click();
  EXPECT_EQ(v().get("mb_logo2").text(), "z pliku") << "stays in force after Rezygnacja";
}

TEST_F(LetterheadWindowTest, FormatDBoxesExcludeEachOtherAndSwapTheBoxes) {
  Letterhead* w = def_pap(cx);
  EXPECT_TRUE(w->edit1().isVisible());
  EXPECT_FALSE(w->pole_plik().isVisible());
  w->ch_db().setChecked(true);
  EXPECT_FALSE(w->edit1().isVisible());
  EXPECT_FALSE(child<QLabel>(w, "lab_h1")->isVisible());
  EXPECT_TRUE(w->pole_plik().isVisible());
  EXPECT_TRUE(child<QLabel>(w, "lab_plik")->isVisible());
  w->ch_db2().setChecked(true);
  EXPECT_FALSE(w->ch_db().isChecked());
  EXPECT_TRUE(w->pole_plik().isVisible());
  w->ch_db2().setChecked(false);
  EXPECT_TRUE(w->edit1().isVisible());
}

TEST_F(LetterheadWindowTest, WarehouseRowsAndThePreviewOfTheirPictures) {
  const auto general = tmp.path() / "logo";
  picture(general / "logo0.jpg");
  picture(general / "logo1.jpg");
  picture(general / "logo2.jpg");
  picture(tmp.path() / "m3" / "LOGO1.JPG");
  picture(tmp.path() / "m3" / "LOGO2.JPG");
  picture(tmp.path() / "m4" / "LOGO2.JPG");
  v().set("mb_logo_pth", Value(general.string()));
  v().set("mb_logo_p0", Value((tmp.path() / "m3").string()));
  v().set("mb_logo_p3", Value((tmp.path() / "m3").string()));
  v().set("mb_logo_p4", Value((tmp.path() / "m4").string()));
  Letterhead* w = def_pap(cx);
  EXPECT_TRUE(w->folder(0).isReadOnly());
  EXPECT_FALSE(w->show_button(0).isEnabled()) << "row 0 is never shown";
  EXPECT_TRUE(w->show_button(3).isEnabled());
  EXPECT_FALSE(w->show_button(4).isEnabled()) << "LOGO2.JPG alone is not enough";
  EXPECT_FALSE(w->show_button(5).isEnabled());
  EXPECT_EQ(w->preview(0), general / "logo0.jpg");
  EXPECT_EQ(w->preview(1), general / "logo1.jpg");
  w->show_button(3).click();
  EXPECT_EQ(w->preview(1), tmp.path() / "m3" / "LOGO1.JPG");
  EXPECT_EQ(w->preview(2), tmp.path() / "m3" / "LOGO2.JPG");
  EXPECT_EQ(w->preview(0), general / "logo0.jpg");
  clock->advance(3000);
  EXPECT_EQ(w->preview(1), general / "logo1.jpg");
  EXPECT_EQ(w->preview(2), general / "logo2.jpg");
  w->folder(4).setText(QString::fromStdString((tmp.path() / "m3").string()));
  EXPECT_TRUE(w->show_button(4).isEnabled()) << "the rule follows typing";
}

}  // namespace
}  // namespace qel::shell::services
