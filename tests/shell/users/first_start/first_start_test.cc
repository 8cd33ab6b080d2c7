// A first start as the README's "First start" tells it, on an empty start
// folder and a qel.ini that names only the general password: the data folder
// asked, the database built behind the general password (which qel.ini then
// keeps hashed), the first user added in "Kody dostępu" after a second
// start, and a login with that user from "1 - System QEL". The program's
// windows are driven through their controls; message boxes are scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/console/has_og_window.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "program/register_program.h"
#include "shell/settings/installation.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/win_qel.h"
#include "shell/users/credential.h"
#include "shell/users/get_user_window.h"
#include "shell/users/get_users_window.h"
#include "shell/users/users_table.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/when_shown.h"
#include "testkit/temp_dir.h"

namespace qel::shell::users {
namespace {

namespace fs = std::filesystem;

// One run of the program, as main() makes it.
struct Program {
  Program(const fs::path& program_dir, const fs::path& start)
      : clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, 0))), cx(clock) {
    dialogs = &ui::attach_scripted(cx);
    vars::attach_vars(cx);
    store::attach_session(cx);
    program::register_all(cx, program_dir);
    data::runtime(cx).quit = [this] { ++ends; };
    startup.start_dir = start;
    startup.installation_file = program_dir / "qel.ini";
  }
  // Every window, the frame too, goes before the context.
  ~Program() {
    testkit::close_open_windows();
    data::close_all(cx);
  }

  bool start() { return startup::win_qel(cx, startup, frame); }

  // The menu item whose caption begins with `prompt`, in the popup `popup`.
  void choose(const char* popup, const QString& prompt) {
    auto* menu = frame->menuBar()->findChild<QMenu*>(popup);
    ASSERT_NE(menu, nullptr) << popup;
    for (QAction* a : menu->actions())
      if (a->text().remove('&').startsWith(prompt)) {
        a->trigger();
        return;
      }
    ADD_FAILURE() << "no item " << prompt.toStdString() << " in " << popup;
  }

  std::shared_ptr<TestClock> clock;
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
  startup::StartUp startup;
  QPointer<startup::MainFrame> frame = new startup::MainFrame;
  int ends = 0;
};

void type(QWidget* box, const char* text, Qt::Key then) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, then);
}

void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

TEST(FirstStart, GeneralPasswordFirstUserAndItsLogin) {
  testkit::TempDir tmp;
  const fs::path program_dir = tmp.path() / "program", start = tmp.path() / "praca";
  fs::create_directories(program_dir);
  fs::create_directories(start);
  const fs::path ini = program_dir / "qel.ini";
  testkit::write_file(ini, "line_haslo = ABCD\n");

  {
    // The first start asks for the data folder ("Gotowe" takes the one proposed).
    Program qel(program_dir, start);
    QTimer::singleShot(0, [] {
      if (QWidget* w = QApplication::activeModalWidget())
        if (auto* b = w->findChild<QPushButton*>("bt_gotowe")) b->click();
    });
    ASSERT_TRUE(qel.start());
    ASSERT_EQ(qel.cx.data_dir(), start / "dane");

    // "Struktura baz danych" behind the general password builds the database and ends.
    testkit::when_shown<data::HasOgWindow>(
        [](data::HasOgWindow& w) { type(w.field(), "abcd", Qt::Key_Return); });
    qel.choose("hier", "Struktura baz danych");
    EXPECT_EQ(qel.ends, 1);
    EXPECT_TRUE(fs::exists(start / "dane" / "KODY.DBF"));
  }
  const auto installed = settings::read_installation(ini);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->line_haslo.rfind("$argon2id$", 0), 0u) << "kept as its hash";
  EXPECT_EQ(testkit::read_file(ini).find("ABCD"), std::string::npos);

  {
    Program qel(program_dir, start);
    ASSERT_TRUE(qel.start());
    ASSERT_EQ(qel.cx.data_dir(), start / "dane") << "WIN_QEL.MEM names it now";

    // "Kody dostępu": the general password and Enter, then the first user.
    testkit::when_shown<GetUsersWindow>([](GetUsersWindow& w) {
      type(w.password_box(), "abcd", Qt::Key_Return);
      ASSERT_TRUE(w.unlocked());
      // Typed box after box, Tab between them, as the boxes come in the window.
      click(&w, "bt_dopisz");
      for (const char* typed : {"jank", "jan", "kowal", "", "a"}) {
        QTest::keyClicks(w.focusWidget(), typed);
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
      }
      click(&w, "bt_zapisz");
      click(&w, "bt_end");
    });
    qel.choose("sm_tools", "Kody dostępu");
    ASSERT_TRUE(open_kody(qel.cx));
    ASSERT_TRUE(seek_login(qel.cx, "JANK"));
    EXPECT_EQ(kody_text(qel.cx, "NAZWISKO"), "Kowal");
    EXPECT_EQ(kody_text(qel.cx, "ACC_MOD"), "A");

    // "1 - System QEL": the new user logs in and sets a password, typed twice.
    testkit::when_shown<GetUserWindow>([](GetUserWindow& w) {
      type(w.login_box(), "jank", Qt::Key_Tab);
      w.password_box()->setFocus();
      QTest::keyClicks(w.password_box(), "tajne");
      click(&w, "bt_ok");
      ASSERT_TRUE(w.repeat_box()->isVisible());
      QTest::keyClicks(w.repeat_box(), "tajne");
      click(&w, "bt_ok");
    });
    // The stock system's main window follows the login.
    qel.choose("sm_start", "1 - System QEL");
    EXPECT_TRUE(qel.cx.windows && qel.cx.windows->is_open("qel_obj"));
    EXPECT_EQ(qel.cx.vars->get("has_user").text(), "JANK");
    EXPECT_EQ(qel.cx.vars->get("has_status").text().find('A'), 0u);
    ASSERT_TRUE(open_kody(qel.cx) && seek_login(qel.cx, "JANK"));
    EXPECT_TRUE(is_hashed(kody_text(qel.cx, "PASWORD"))) << "the password chosen is kept";
  }
}

}  // namespace
}  // namespace qel::shell::users
