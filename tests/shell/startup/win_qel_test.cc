// The start-up sequence over a fresh start folder: the data-folder dialog,
// the settings files written with their defaults, the working folders, the
// verification message; the first start given up; the start switches.
#include "shell/startup/win_qel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <algorithm>

#include "data/rebuild/folders.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/ui/window_registry.h"
#include "shell/services/printer_settings_window.h"
#include "shell/session/register_session.h"
#include "shell/settings/catalogue_settings.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/installation.h"
#include "shell/startup/data_folder.h"
#include "shell/startup/frame_captions.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/sys_dir_window.h"
#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

namespace fs = std::filesystem;
using settings::Folder;
using settings::Rule;

class WinQel : public StartupTest {
 protected:
  bool run(const std::string& sw = "") { return win_qel(cx, {sw, start, tmp / "qel.ini"}, &frame); }
  // A start folder whose WIN_QEL.MEM names `data`.
  void link_data_folder(const fs::path& data) {
    cx.vars->declare("sys_dir", Value(data.string()));
    ASSERT_TRUE(write_win_qel(cx, start));
    cx.vars->release("sys_dir");
  }
  MainFrame frame;
};

// The files a first start writes into the data folder: every group read or
// created there, and MIESIAC.MEM of warehouse 1.
std::vector<fs::path> default_files(const fs::path& data) {
  std::vector<fs::path> out;
  for (const settings::Group* g : settings::catalogue())
    for (const settings::Reading& r : g->readings) {
      if (g->file.empty() || r.rule != Rule::ReadOrCreate || r.where.empty()) continue;
      if (r.where.back() == Folder::Data) out.push_back(data / std::string(g->file));
      if (r.where.back() == Folder::Warehouse1)
        out.push_back(data / "MAG_01" / std::string(g->file));
    }
  return out;
}

TEST_F(WinQel, AFirstStartAsksForTheDataFolderAndPreparesIt) {
  click_in_next_dialog("bt_gotowe");
  ASSERT_TRUE(run());
  const fs::path data = start / "dane";

  vars::VarStore written;
  ASSERT_TRUE(written.restore(start / "WIN_QEL.MEM"));
  EXPECT_EQ(written.get("sys_dir").text(), data.string());
  EXPECT_EQ(written.size(), 1u);
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(cx.data_dir(), data);
  EXPECT_EQ(var_text("p_main"), data.string());
  EXPECT_EQ(var_text("cur_dir"), start.string());

  const ui::Shown* verify = shown("Zacznij od opcji 'weryfikacja struktur'...");
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->title, "System wymaga weryfikacji");
  EXPECT_EQ(verify->buttons, ui::Buttons::Ok);

  const std::vector<fs::path> files = default_files(data);
  EXPECT_GT(files.size(), 25u);
  for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(f)) << f;
  for (const char* d : {"notes", "DOKS", "zam_ser"}) EXPECT_TRUE(fs::is_directory(data / d)) << d;

  EXPECT_FALSE(cx.windows->is_open("spl_obj"));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(var_text("glob_sys"), "QEL");
  EXPECT_EQ(cx.session->decimals, 4);  // SET DECIMALS TO 4 after the environment
  EXPECT_EQ(cx.vars->get("bl_nip").number(), 0);
  EXPECT_EQ(frame.windowTitle().toStdString(), final_caption(cx));
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.menuBar()->actions().size(), 3);  // the bar itself: sys_menu_test.cc
  EXPECT_LE(frame.height(), std::max(kFrameMaxHeight, frame.minimumSizeHint().height()));
  EXPECT_LE(frame.width(), kFrameMaxWidth);
}

TEST_F(WinQel, AFirstStartGivenUpEndsTheProgram) {
  click_in_next_dialog("bt_rezygnacja");
  EXPECT_FALSE(run());
  const ui::Shown* box = shown("Wcisnij ENTER...");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title, "Niezdefiniowany folder podstawowy systemu WIN_QEL");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(fs::exists(start / "WIN_QEL.MEM"));
  EXPECT_FALSE(fs::exists(start / "dane"));
}

TEST_F(WinQel, AMissingDataFolderIsCreatedEmpty) {
  const fs::path data = tmp / "gone" / "dane";
  link_data_folder(data);
  ASSERT_TRUE(run());
  EXPECT_TRUE(fs::is_directory(data / "DOKS"));
  EXPECT_EQ(cx.data_dir(), data);
  EXPECT_NE(shown("Zacznij od opcji 'weryfikacja struktur'..."), nullptr);
}

// A folder of WIN_QEL.MEM below a file cannot be made: the start says so
// and asks again, every time, instead of ending without a word.
TEST_F(WinQel, ADataFolderThatCannotBeMadeIsToldAndAskedAgain) {
  testkit::write_file(tmp / "plik", "");
  const fs::path bad = tmp / "plik" / "dane", good = tmp / "dobre";
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose);
    link_data_folder(bad);
    dialogs.clear();
    ends = 0;
    data::runtime(cx).ended = false;
    std::string proposed;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<SysDirDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      proposed = d->field().value();
      d->field().set_value(good.string());
      d->findChild<QPushButton*>(choose ? "bt_gotowe" : "bt_rezygnacja")->click();
    });
    EXPECT_EQ(run(), choose);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().text,
              "Nie mogę utworzyć foldera danych " + bad.string() + ". Wskaż inny folder danych.");
    EXPECT_EQ(dialogs.shown().front().title, "Folder danych");
    EXPECT_EQ(proposed, bad.string());
    vars::VarStore kept;
    ASSERT_TRUE(kept.restore(start / "WIN_QEL.MEM"));
    if (choose) {
      EXPECT_EQ(kept.get("sys_dir").text(), good.string());
      EXPECT_EQ(cx.data_dir(), good);
      EXPECT_EQ(ends, 0);
    } else {
      EXPECT_EQ(kept.get("sys_dir").text(), bad.string());  // the next start asks again
      EXPECT_NE(shown("Wcisnij ENTER..."), nullptr);
      EXPECT_EQ(ends, 1);
    }
  }
}

// The start-up and the structure verification (which makes MAG_nn and its
// DOKS when it comes first, as from qelsh) spell the folders alike.
TEST_F(WinQel, TheFoldersItMakesAreSpelledAsTheVerificationSpellsThem) {
  const fs::path data = tmp / "dane";
  link_data_folder(data);
  ASSERT_TRUE(run());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string mag = data::warehouse_folder(1);
  mag.pop_back();
  EXPECT_EQ(mag, "MAG_01");
  EXPECT_EQ(names, (std::vector<std::string>{"DOKS", "MAG_01", "notes", "zam_ser"}));
}

// Drive c: works from the first start: without a mapping in qel.ini it is
// the folder "c" beside it, made when an option first needs it; a mapping
// of qel.ini wins.
TEST_F(WinQel, DriveCIsAFolderOfTheInstallationUnlessQelIniMapsIt) {
  const fs::path inst = tmp / "program", mapped = tmp / "dysk";
  fs::create_directories(inst);
  link_data_folder(tmp / "dane");
  ASSERT_TRUE(win_qel(cx, {"", start, inst / "qel.ini"}, &frame));
  EXPECT_EQ(settings::native_folder(cx, R"(c:\tarmel\logs)"), inst / "c" / "tarmel" / "logs");
  EXPECT_FALSE(fs::exists(inst / "c"));  // nothing made before it is needed
  ASSERT_NE(services::ustaw_druk(cx), nullptr);
  EXPECT_TRUE(fs::is_directory(inst / "c" / "tarmel"));
  EXPECT_EQ(shown("Opcja wymaga utworzenia foldera c:\\tarmel, w którym zostaną zapisane "
                  "ustawienia drukarek..."),
            nullptr);

  settings::Installation with_c;
  with_c.drives['c'] = mapped;
  ASSERT_TRUE(settings::write_installation(inst / "qel.ini", with_c));
  cx.vars->release_all();
  ASSERT_TRUE(win_qel(cx, {"", start, inst / "qel.ini"}, &frame));
  EXPECT_EQ(settings::native_folder(cx, R"(c:\raporty)"), mapped / "raporty");
}

TEST_F(WinQel, TheSplashShowsWhenTheMainDatabaseIsThere) {
  const fs::path data = tmp / "dane";
  fs::create_directories(data);
  testkit::write_file(data / "qel.dbc", "");  // alone: the database is still incomplete
  link_data_folder(data);
  ASSERT_TRUE(run());
  EXPECT_TRUE(cx.windows->is_open("spl_obj"));
  EXPECT_NE(shown("Zacznij od opcji 'weryfikacja struktur'..."), nullptr);
  clock->advance(7000);
  QApplication::processEvents();
  EXPECT_FALSE(cx.windows->is_open("spl_obj"));
}

TEST_F(WinQel, TheFrameOutlivesItsCloseBoxAndEndsThroughEndOfWork) {
  link_data_folder(tmp / "dane");
  session::register_session(cx.registry());
  ASSERT_TRUE(run());
  EXPECT_FALSE(frame.windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_NE(frame.windowHandle(), nullptr);
  QCloseEvent close_box;  // as the window system sends it
  QSpontaneKeyEvent::setSpontaneous(&close_box);
  QCoreApplication::sendEvent(frame.windowHandle(), &close_box);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(ends, 0);

  frame.move(120, 130);
  const QPoint at = frame.pos();
  const QSize size = frame.size();
  QMenu* quit = frame.menuBar()->findChild<QMenu*>("sm_quit");
  ASSERT_NE(quit, nullptr);
  ASSERT_FALSE(quit->actions().isEmpty());
  quit->actions().front()->trigger();  // "Zakończenie pracy programu"
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(frame.isVisible());
  vars::VarStore scr;
  ASSERT_TRUE(scr.restore(tmp / "dane" / "SCR.MEM"));
  EXPECT_EQ(scr.get("scr_t").number(), at.y());
  EXPECT_EQ(scr.get("scr_l").number(), at.x());
  EXPECT_EQ(scr.get("scr_w").number(), size.width());
  EXPECT_EQ(scr.get("scr_h").number(), size.height());
}

TEST_F(WinQel, TheStartSwitchActsOnce) {
  struct Case {
    const char* sw;
    int lada;      // main_lada runs
    bool running;  // the program waits for events afterwards
  } cases[] = {{"", 0, true},  {"X", 0, true},  {"IL", 0, true}, {"L", 1, true},
               {"l", 1, true}, {"i", 0, false}, {"I", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sw);
    testkit::TempDir other;
    start = other.path();
    link_data_folder(other / "dane");
    int lada = 0;
    cx.registry().add("main_lada", [&](Context&, std::vector<Value>&) {
      ++lada;
      return Value(false);
    });
    dialogs.clear();
    ends = 0;
    data::runtime(cx).ended = false;
    EXPECT_EQ(run(c.sw), c.running);
    EXPECT_EQ(lada, c.lada);
    EXPECT_EQ(ends, c.running ? 0 : 1);
    // "I" without a database: the rebuild refuses and the program ends.
    EXPECT_EQ(shown("Skorzystaj z opcji 'weryfikacja struktur") != nullptr, !c.running);
  }
}

TEST_F(WinQel, TheTechnicalBreakWatcherStartsWithTheSystemCode) {
  link_data_folder(tmp / "dane");
  std::vector<std::string> got;
  cx.registry().add("stop_sys", [&](Context& c, std::vector<Value>& a) {
    got.push_back(a.empty() ? "" : a[0].text());
    data::end_program(c);  // a break already announced ends the start
    return Value(true);
  });
  EXPECT_FALSE(run("L"));
  EXPECT_EQ(got, std::vector<std::string>{"QEL"});
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace qel::shell::startup
