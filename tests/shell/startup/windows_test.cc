// The small windows of the start-up: the data-folder dialog, the
// program-information box and the splash, driven through their controls
// on the test clock.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/core/registry.h"
#include "platform/ui/window_registry.h"
#include "shell/services/state.h"
#include "shell/startup/data_folder.h"
#include "shell/startup/info_box_window.h"
#include "shell/startup/splash_window.h"
#include "shell/startup/sys_dir_window.h"
#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

namespace fs = std::filesystem;

// Drives the data-folder dialog, the information box and the splash through their controls, over a
// temporary folder, a test clock and recorded message boxes. SetUp makes the data folder and
// declares the variables that the windows read. A test then sets its inputs, builds a window,
// presses or advances the clock, and checks the variables, the messages shown and WIN_QEL.MEM as
// read back from disk. Inputs have to be in place before the window is built, and answers to
// nested dialogs have to be queued before the call that opens them.
class Windows : public StartupTest {
 protected:
  void SetUp() override {
    cx.set_data_dir(tmp / "dane");
    fs::create_directories(cx.data_dir());
    // Tests change these names later with set; a name that is not in this list, such as line_adr1
    // or ver_sys, is declared by the test that needs it.
    for (auto [n, v] : {std::pair{"ap_name", "Tarmel-QEL"},
                        {"ap_ver", "v.2.72e"},
                        {"ap_ver_data", "2023.03.14"},
                        {"glob_sys", "QEL"},
                        {"sys_dir", ""},
                        {"cur_dir", ""},
                        {"www_autor", ""}})
      cx.vars->declare(n, Value(v));
  }
  // A missing widget is recorded as a failure but the test runs on, so the result can be null;
  // label turns that into an empty text.
  template <class T>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static std::string label(QWidget* w, const char* name) {
    QLabel* l = child<QLabel>(w, name);
    return l ? l->text().toStdString() : std::string();
  }
  // The file is restored into a store of its own, so the variables of cx stay as the window left
  // them. "(none)" means that the file could not be restored, which keeps it apart from a file
  // holding an empty sys_dir.
  std::string written_sys_dir(const fs::path& folder) {
    vars::VarStore s;
    return s.restore(folder / "WIN_QEL.MEM") ? s.get("sys_dir").text() : "(none)";
  }
};

// Records what the information box asks the desktop to open.
class Recorder : public device::ProgramRunner {
 public:
  // Reports success without starting anything. Both run and start add to the same list, so a test
  // need not know which of them the window uses.
  device::RunResult run(const device::Command& c, int) override {
    started.push_back(c.argv);
    return {true, true, 0};
  }
  bool start(const device::Command& c) override {
    started.push_back(c.argv);
    return true;
  }
  std::vector<std::vector<std::string>> started;
};

TEST_F(Windows, TheDataFolderDialogProposesAFolderAndWritesItsChoice) {
  struct Case {
    std::string given, sys_dir, proposed;
  } cases[] = {
      {(tmp / "start/").string(), "", (tmp / "start" / "dane").string()},
      {"c:\\qel\\", "", "c:\\qel\\dane"},
      {(tmp / "start").string(), "/srv/dane", "/srv/dane"},
  };
  // A sys_dir already set wins over the given folder: "/srv/dane" is proposed as it stands. With
  // an empty sys_dir, "dane" is added to the given folder without doubling its separator, so
  // "c:\qel\" becomes "c:\qel\dane" and a path ending in "/" gets no second slash.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    cx.vars->set("sys_dir", Value(c.sys_dir));
    SysDirDialog d(cx, c.given);
    EXPECT_EQ(d.windowTitle().toStdString(), "Parametry początkowe");
    EXPECT_EQ(d.field().value(), c.proposed);
    EXPECT_EQ(label(&d, "lab_naglowek"), "Określ folder roboczy systemu Tarmel-QEL");
    EXPECT_EQ(label(&d, "lab_opis"), "Określ położenie foldera roboczego programu WIN_QEL");
  }
}

TEST_F(Windows, BrowsingFillsTheFieldAndGotoweWritesWinQel) {
  const fs::path start = tmp / "start";
  fs::create_directories(start);
  SysDirDialog d(cx, start.string());
  // The answer has to be waiting before browse is called, since browse takes it during the call.
  dialogs.reply((tmp / "wybrany").string());
  d.browse();
  EXPECT_EQ(d.field().value(), (tmp / "wybrany").string());
  EXPECT_EQ(dialogs.last().kind, ui::Shown::Kind::Folder);
  dialogs.cancel();
  d.browse();
  EXPECT_EQ(d.field().value(), "");  // a cancelled choice empties the field
  d.field().set_value((tmp / "dane2").string());
  d.done();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(var_text("sys_dir"), (tmp / "dane2").string());
  EXPECT_EQ(written_sys_dir(start), (tmp / "dane2").string());
  // WIN_QEL.MEM belongs in the folder passed to the constructor; the data folder must not get a
  // copy.
  EXPECT_EQ(written_sys_dir(cx.data_dir()), "(none)");
}

TEST_F(Windows, WithoutAFolderGotoweWritesIntoTheDataFolder) {
  SysDirDialog d(cx, "");
  d.field().set_value((tmp / "nowe").string());
  d.done();
  // An empty start folder makes the dialog fall back to the current cx.data_dir(). The file does
  // not go into the newly chosen "nowe", which is only the value written in it.
  EXPECT_EQ(written_sys_dir(cx.data_dir()), (tmp / "nowe").string());
}

// Enter in the folder box is "Gotowe", the default button, as the clerk expects.
TEST_F(Windows, EnterInTheFolderBoxIsGotowe) {
  SysDirDialog d(cx, "");
  d.open_modal();
  // A widget gets the keyboard focus only in an active window, so the dialog is activated before
  // setFocus.
  QApplication::setActiveWindow(&d);
  d.field().setFocus();
  d.field().set_value((tmp / "klawisz").string());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key goes to the field and not to the button, so the test fails if the field swallows Enter
  // instead of letting it confirm the dialog.
  QApplication::sendEvent(&d.field(), &enter);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(written_sys_dir(cx.data_dir()), (tmp / "klawisz").string());
}

// "Gotowe" keeps only a folder that is there (made when missing) and takes
// files; otherwise the user is told why and the dialog stays for another.
TEST_F(Windows, GotoweKeepsOnlyAFolderThatCanHoldTheData) {
  const fs::path start = tmp / "start";
  fs::create_directories(start);
  // "plik" is an ordinary file, so no folder can be created below it; the first case relies on
  // this.
  testkit::write_file(tmp / "plik", "");
  struct Case {
    std::string folder, told;
  } cases[] = {
      {(tmp / "plik" / "dane").string(), "Nie mogę utworzyć foldera danych " +
                                             (tmp / "plik" / "dane").string() +
                                             ". Wskaż inny folder danych."},
      // a folder nobody may write in, root included
      {"/proc", "W folderze /proc nie mogę zapisywać plików. Wskaż inny folder danych."},
      {R"(x:\dane)",
       R"(Folder x:\dane nie jest dostępny na tym komputerze. Wskaż inny folder danych.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The message count below is per case, so the messages of the previous case are dropped first.
    dialogs.clear();
    SysDirDialog d(cx, start.string());
    d.field().set_value(c.folder);
    d.done();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, c.told);
    EXPECT_EQ(dialogs.last().title, "Folder danych");
    // A refusal must leave no trace: neither the variable nor the file may change before the
    // folder has passed the checks.
    EXPECT_EQ(var_text("sys_dir"), "");
    EXPECT_FALSE(fs::exists(start / "WIN_QEL.MEM"));
  }
  // A relative folder starts at the start folder and is made there.
  SysDirDialog d(cx, start.string());
  d.field().set_value("dane");
  d.done();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::is_directory(start / "dane"));
  // The file keeps the folder as typed, "dane", not the full path that was created from it.
  // Whoever reads it has to resolve it against the start folder again.
  EXPECT_EQ(written_sys_dir(start), "dane");
}

TEST_F(Windows, AStartFolderThatTakesNoFilesIsNamedInTheMessage) {
  // Here the start folder is the one that cannot be written, while the chosen data folder can. The
  // choice still holds for this run through sys_dir, and the single message says that it will not
  // be remembered.
  SysDirDialog d(cx, "/proc");
  d.field().set_value((tmp / "dane2").string());
  d.done();
  EXPECT_EQ(d.result(), QDialog::Accepted);  // the data folder itself is sound
  EXPECT_EQ(var_text("sys_dir"), (tmp / "dane2").string());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.last().text,
            "Nie mogę zapisać pliku WIN_QEL.MEM w folderze /proc: folder nie pozwala na zapis. "
            "Wybrany folder danych nie zostanie zapamiętany.");
  EXPECT_EQ(dialogs.last().title, "Folder startowy");
}

TEST_F(Windows, TheInformationBoxShowsItsTextsAndClosesAfter10Seconds) {
  cx.vars->set("sys_dir", Value("/SRV/Dane"));
  for (auto [n, v] : {std::pair{"line_adr1", " Firma "},
                      {"line_adr2", "ul. Długa 1"},
                      {"line_adr3", "00-001 Miasto"},
                      {"autor_1", "A1"},
                      {"autor_2", "A2"},
                      {"autor_3", "A3"}})
    cx.vars->declare(n, Value(v));
  ASSERT_TRUE(info_prg(cx, "SYSTEM EWIDENCJI OBROTU TOWAROWEGO"));
  QWidget* box = cx.windows->find(kInfoHandle);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
  // Some texts differ from their variables: " Firma " is shown without its outer blanks,
  // "/SRV/Dane" in lower case, and lab_program joins ap_name and ap_ver with a blank.
  const std::pair<const char*, const char*> texts[] = {
      {"lab_opis", "SYSTEM EWIDENCJI OBROTU TOWAROWEGO"},
      {"lab_program", "Tarmel-QEL v.2.72e"},
      {"lab_data", "2023.03.14"},
      {"lab_autor", "AUTOR"},
      {"lab_autor1", "A1"},
      {"lab_autor3", "A3"},
      {"lab_folder_t", "Położenie foldera danych"},
      {"lab_folder", "/srv/dane"},
      {"lab_adres_t", "Dane adresowe użytkownika"},
      {"lab_adr1", "Firma"},
      {"lab_adr2", "ul. Długa 1"},
      {"lab_wersja", "sprawdź czy nie jest dostępna świeższa wersja programu"},
  };
  for (auto [name, text] : texts) EXPECT_EQ(label(box, name), text) << name;
  EXPECT_FALSE(child<QPushButton>(box, "bt_www")->isEnabled());  // no web address installed
  // The two steps pin the limit exactly: still open at 9999 ms, closed at 10000 ms.
  clock->advance(9999);
  EXPECT_TRUE(cx.windows->is_open(kInfoHandle));
  clock->advance(1);
  // Pending events run before the registry is asked, so a close that finishes through the event
  // loop has taken effect.
  QApplication::processEvents();
  EXPECT_FALSE(cx.windows->is_open(kInfoHandle));
}

TEST_F(Windows, TheWebButtonOpensTheInstalledAddress) {
  // The pointer is shared with the services state, so the test can still read what was recorded
  // after the click.
  auto rec = std::make_shared<Recorder>();
  services::state(cx).programs = rec;
  cx.vars->set("www_autor", Value("https://example.org/qel"));
  // Built only after www_autor has its address. With the empty value from SetUp the button is
  // disabled, as the information box test checks.
  InfoBox box(cx, "x");
  ASSERT_TRUE(box.web_button().isEnabled());
  box.web_button().click();
  ASSERT_EQ(rec->started.size(), 1u);
  EXPECT_EQ(rec->started[0], (std::vector<std::string>{"xdg-open", "https://example.org/qel"}));
}

TEST_F(Windows, ChangingTheFolderRewritesWinQelAndEndsTheProgram) {
  const fs::path start = tmp / "start";
  fs::create_directories(start);
  cx.vars->set("cur_dir", Value(start.string()));
  cx.vars->set("sys_dir", Value("/srv/stare"));
  auto* box = new InfoBox(cx, "x");
  box->show();
  // change_folder opens a dialog and waits for it, so the click has to be arranged beforehand.
  click_in_next_dialog("bt_rezygnacja");
  box->change_folder();
  // "Rezygnacja" still rewrites the start folder's file with the folder unchanged.
  EXPECT_EQ(written_sys_dir(start), "/srv/stare");
  // Giving up in the dialog does not keep the program running; the end is still requested, exactly
  // once.
  EXPECT_EQ(ends, 1);
}

TEST_F(Windows, TheSplashShowsTheVersionMovesAfter5AndClosesAfter7Seconds) {
  for (auto [n, v] : {std::pair{"ver_sys", "QEL"},
                      {"ver_opis", "System ewidencji obrotu towarowego - magazyn"},
                      {"ver_nr", "v.2.72e"},
                      {"ver_dat", "2023.03.14"}})
    cx.vars->declare(n, Value(v));
  ASSERT_TRUE(starter(cx));
  auto* s = cx.windows->find_as<Splash>(kSplashHandle);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
  const std::pair<const char*, const char*> pairs[] = {
      {"lab_sys", "QEL"},
      {"lab_opis", "System ewidencji obrotu towarowego - magazyn"},
      {"lab_wersja", "v.2.72e"},
      {"lab_data", "2023.03.14"}};
  // Each text stands in two labels, the second named with a "2" at the end, such as lab_sys and
  // lab_sys2. A change to one has to reach the other.
  for (auto [name, text] : pairs) {
    EXPECT_EQ(label(s, name), text);
    EXPECT_EQ(label(s, (std::string(name) + "2").c_str()), text);
  }
  QLabel* opis = child<QLabel>(s, "lab_opis");
  // Taken before the clock moves, because the later positions are checked relative to it. With a
  // start at 200, lab_opis must end at 300 and lab_sys at 175, both with the same left edge.
  const int opis_y = opis->y();
  clock->advance(5000);
  EXPECT_TRUE(s->moved());
  EXPECT_EQ(opis->y(), opis_y + 100);
  EXPECT_EQ(child<QLabel>(s, "lab_sys")->y(), opis_y - 25);
  EXPECT_EQ(child<QLabel>(s, "lab_sys")->x(), opis->x());
  // The clock adds up: 5000 and 2000 ms make the 7000 ms after which the splash closes.
  clock->advance(2000);
  QApplication::processEvents();
  EXPECT_FALSE(cx.windows->is_open(kSplashHandle));
}

}  // namespace
}  // namespace qel::shell::startup
