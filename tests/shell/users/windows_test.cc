// The login form and the user administration window under the offscreen
// platform, driven through their controls. With QEL_WRITE_DOCS set the login
// form's picture is written to docs/login.png: off the screen when the tests
// run on an X server (tools/screenshots/take.sh), grabbed otherwise.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "data/console/general_password.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "shell/startup/screen_capture.h"
#include "shell/users/credential.h"
#include "shell/users/get_user_window.h"
#include "shell/users/get_users_window.h"
#include "shell/users/register_users.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

// Drives GetUserWindow, the login form, and GetUsersWindow, the administration, by keys, clicks
// and button names, and checks the result both on the controls and in KODY. The administration
// opens with just a password prompt; general_password() compares the entry with the hash in
// line_haslo and either shows the rest or closes the window. From there the grid chooses the user,
// bt_dopisz or bt_edytuj opens the boxes for typing, and bt_zapisz writes them. Tests that type or
// check the focus wait for the window to become active first; others set the text and call the
// check directly.
class WindowsTest : public UsersTest {
 protected:
  WindowsTest() {
    add_user({{"KOD", Value("ABCD")},
              {"IMIE", Value("Anna")},
              {"NAZWISKO", Value("Bąk")},
              {"PASWORD", Value(hash_password("anna"))},
              {"ACC_MOD", Value("S")}});
    add_user({{"KOD", Value("NOWY")}, {"IMIE", Value("Nowy")}, {"NAZWISKO", Value("Ktoś")}});
  }
  // Opened and unlocked by the general password typed at its prompt.
  void unlock(GetUsersWindow& w) {
    // The hash has to be in place before the password is checked. A failed ASSERT in this helper
    // ends just the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    v().set("line_haslo", Value(data::hash_admin_identifier("ADM1")));
    w.open_modal();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.password_box(), "adm1");
    QTest::keyClick(w.password_box(), Qt::Key_Return);
    ASSERT_TRUE(w.unlocked());
  }
  static void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(name);
    // Returns from this helper alone: a missing button fails the test, but the caller goes on.
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST_F(WindowsTest, LoginFormFirstPasswordAndBackspace) {
  GetUserWindow w(cx, key());
  w.open_modal();
  EXPECT_EQ(w.windowTitle(), "Logowanie użytkownika systemu QEL");
  EXPECT_EQ(w.name_line()->text(), "..................");
  EXPECT_FALSE(w.repeat_box()->isVisible());
  EXPECT_TRUE(w.login_box()->masked());
  // Without an active window hasFocus() stays false, and the focus checks below would fail.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.login_box()->setFocus();
  QTest::keyClick(w.login_box(), Qt::Key_Backspace);
  EXPECT_TRUE(w.password_box()->hasFocus()) << "Backspace in an empty box moves on";

  // The focus has to be in the login box first, since it is leaving the box that looks the user
  // up; setText() alone does not.
  w.login_box()->setFocus();
  w.login_box()->setText("nowy");
  w.password_box()->setFocus();  // leaving the login box shows the name
  EXPECT_EQ(w.name_line()->text(), "Nowy Ktoś");
  w.password_box()->setText("pierwsze");
  click(&w, "bt_ok");
  EXPECT_EQ(w.name_line()->text(), "Nowy Ktoś");
  ASSERT_TRUE(w.repeat_box()->isVisible());
  // The picture is taken here because the repeat box is visible at this point. An empty
  // QEL_WRITE_DOCS counts as not set.
  if (const char* out = std::getenv("QEL_WRITE_DOCS"); out && *out) {
    const QString file = QString(QEL_SOURCE_DIR) + "/docs/login.png";
    EXPECT_TRUE(testshots::on_x_server() ? testshots::capture_screen(w.frameGeometry(), file)
                                         : w.grab().save(file));
  }
  w.repeat_box()->setText("pierwsze");
  click(&w, "bt_ok");
  EXPECT_FALSE(w.isVisible());
  // The window is closed but still exists, so its login can be read.
  EXPECT_TRUE(w.login().view().confirmed);
  EXPECT_EQ(text("has_user"), "NOWY");
}

TEST_F(WindowsTest, LoginThroughTheRegistryAndEscape) {
  register_users(cx.registry(), ini);
  // get_user runs the form modally and returns when it closes. The key press is therefore queued
  // beforehand and runs inside the form's own event loop.
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<GetUserWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  std::vector<Value> args{Value("Tarmel-QEL")};
  EXPECT_FALSE((*cx.registry().find("get_user"))(cx, args).logical());
  EXPECT_EQ(text("has_user"), "demo");
  EXPECT_EQ(text("has_imie"), "");
}

TEST_F(WindowsTest, AdministrationBehindTheGeneralPassword) {
  v().set("line_haslo", Value(data::hash_admin_identifier("ADM1")));
  GetUsersWindow refused(cx, "QEL");
  ASSERT_TRUE(refused.opened());
  refused.open_modal();
  // The text is set and the check called directly, so this part does not depend on the focus or an
  // active window.
  refused.password_box()->setText("ZLE");
  refused.general_password();
  EXPECT_FALSE(refused.isVisible()) << "a wrong password closes it";
  EXPECT_FALSE(refused.unlocked());
  ASSERT_FALSE(dialogs->shown().empty());
  EXPECT_EQ(dialogs->shown().back().text, "Nieprawidłowe hasło ogólne...") << "and says so";

  GetUsersWindow w(cx, "QEL");
  w.open_modal();
  EXPECT_FALSE(w.button("bt_dopisz")->isVisible()) << "only the prompt at first";
  w.password_box()->setText("adm1");
  w.general_password();
  ASSERT_TRUE(w.unlocked());
  EXPECT_TRUE(w.button("bt_drukuj")->isVisible());

  // The rows are in login order: ABCD is row 0 and NOWY follows.
  ASSERT_TRUE(w.grid()->go_to_row(0));
  EXPECT_EQ(w.box("pole_kod")->value(), "ABCD");
  EXPECT_EQ(w.info_line(3)->text(), "ma swoje hasło");
  EXPECT_TRUE(w.box("pole_imie")->isReadOnly());
  click(&w, "bt_usun_haslo");
  EXPECT_EQ(stored("ABCD", "PASWORD"), "");
  // With the password gone there is nothing left to delete, so the button goes grey.
  EXPECT_FALSE(w.button("bt_usun_haslo")->isEnabled());

  click(&w, "bt_dopisz");
  EXPECT_FALSE(w.box("pole_kod")->isReadOnly());
  // A clerk clicks into the new user's boxes and types: nothing fills them up beforehand.
  for (const char* n : {"pole_kod", "pole_imie"}) {
    QTest::mouseClick(w.box(n), Qt::LeftButton);
    QTest::keyClicks(w.box(n), "JK");
    EXPECT_EQ(w.box(n)->text().toStdString(), "JK") << n;
  }
  // The number boxes take what their fields hold: digits, and one decimal for the discounts.
  const struct {
    const char* box;
    const char* typed;
    const char* shown;
  } numbers[] = {{"pole_rabat_t", "12,55x", "12.5"},
                 {"pole_rabat_u", "-3.0", "3.0"},
                 {"pole_nr_prac", "12a3.4", "1234"},
                 {"pole_kasa", "123", "12"}};
  // Each box is emptied first so that just the typed keys count. In "12,55x" the comma becomes a
  // point and the second decimal and the x are refused, giving 12.5; "-3.0" loses its minus,
  // "12a3.4" its letter and point, and the third digit of "123" does not fit.
  for (const auto& c : numbers) {
    w.box(c.box)->clear();
    QTest::keyClicks(w.box(c.box), c.typed);
    EXPECT_EQ(w.box(c.box)->text().toStdString(), c.shown) << c.box;
  }
  w.box("pole_kod")->setText("EWAL");
  w.box("pole_imie")->setText("ewa");
  w.box("pole_nazwisko")->setText("lis");
  w.box("pole_acc_mod")->setText("K");
  click(&w, "bt_zapisz");
  EXPECT_EQ(stored("EWAL", "NAZWISKO"), "Lis");
  EXPECT_TRUE(w.box("pole_imie")->isReadOnly());

  // EWAL comes between ABCD and NOWY in login order, so the new user is row 1.
  ASSERT_TRUE(w.grid()->go_to_row(1));
  ASSERT_EQ(w.box("pole_kod")->value(), "EWAL");
  click(&w, "bt_edytuj");
  w.box("pole_magazyn")->setText("01,03");
  click(&w, "bt_zapisz");
  EXPECT_EQ(stored("EWAL", "MAGAZYN"), "01,03");

  // Rights take at most the 12 characters ACC_MOD holds, with or without commas.
  click(&w, "bt_edytuj");
  // Seven letters and six commas make 13 characters, one more than the box takes.
  QTest::keyClicks(w.box("pole_acc_mod"), "A,D,Z,S,K,L,R");
  EXPECT_EQ(w.box("pole_acc_mod")->value().size(), 12u);
  // Ten letters without commas fit and are stored as they are.
  w.box("pole_acc_mod")->setText("ACDKLMORSZ");
  click(&w, "bt_zapisz");
  EXPECT_EQ(stored("EWAL", "ACC_MOD"), "ACDKLMORSZ");

  ASSERT_TRUE(w.grid()->go_to_row(1));
  click(&w, "bt_blokada");
  EXPECT_EQ(stored("EWAL", "ACC_MOD"), "BLOKADA");
  // Column 2 is the surname. The grid adds the mark to what it shows; NAZWISKO itself was saved as
  // "Lis".
  const QModelIndex surname = w.grid()->model()->index(1, 2);
  EXPECT_EQ(surname.data().toString(), "Lis  -  blokada");

  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(WindowsTest, AClickOnTheCurrentRowShowsItsUser) {
  v().set("line_haslo", Value(data::hash_admin_identifier("ADM1")));
  GetUsersWindow w(cx, "QEL");
  w.open_modal();
  w.password_box()->setText("adm1");
  w.general_password();
  ASSERT_TRUE(w.unlocked());
  ui::GridView* g = w.grid();
  // The row clicked is already the current one, so no change of row can bring the user up and the
  // click itself has to. With no current row yet, the first one is taken.
  const QModelIndex row = g->model()->index(g->current_row() < 0 ? 0 : g->current_row(), 0);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(row).center());
  EXPECT_EQ(w.box("pole_kod")->value(), row.data().toString().toStdString());
  EXPECT_TRUE(w.button("bt_edytuj")->isEnabled());
}

// Alone in the window the password box has nowhere to pass the focus to:
// Enter and Tab must check the password all the same.
TEST_F(WindowsTest, EnterOrTabChecksTheGeneralPassword) {
  v().set("line_haslo", Value(data::hash_admin_identifier("ADM1")));
  struct Case {
    const char* typed;
    Qt::Key key;
    bool unlocked;
  };
  // Return and Enter are two different keys in Qt, the main one and the one on the keypad, so both
  // are tried.
  for (Case c : {Case{"adm1", Qt::Key_Return, true}, Case{"adm1", Qt::Key_Enter, true},
                 Case{"adm1", Qt::Key_Tab, true}, Case{"adm2", Qt::Key_Return, false},
                 Case{"adm2", Qt::Key_Tab, false}}) {
    // A new window for each row, since a wrong password closes it.
    GetUsersWindow w(cx, "QEL");
    w.open_modal();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << c.typed;
    ASSERT_TRUE(w.password_box()->hasFocus());
    EXPECT_EQ(w.findChild<QLabel*>("lbl_haslo_ogolne")->text(),
              "Podaj hasło ogólne i wciśnij Enter");
    QTest::keyClicks(w.password_box(), c.typed);
    QTest::keyClick(w.password_box(), c.key);
    EXPECT_EQ(w.unlocked(), c.unlocked) << c.typed << " " << c.key;
    EXPECT_EQ(w.isVisible(), c.unlocked) << "a wrong password closes the window";
    if (c.unlocked) {
      EXPECT_TRUE(w.grid()->isVisible());
    }
  }
}

// The window grows from the prompt's size to the whole administration.
TEST_F(WindowsTest, TheUnlockedAdministrationIsCentredOnTheScreen) {
  GetUsersWindow w(cx, "QEL");
  ASSERT_NO_FATAL_FAILURE(unlock(w));
  const QRect area = w.screen()->availableGeometry();
  const QRect frame = w.frameGeometry();
  // Centred, but not above the top of the free area: on an area 768 high starting at 0, a frame of
  // 900 would begin at 383 - 450 = -67 and is held at 0, which keeps the title bar in reach. The
  // tolerance of 1 allows for halves rounded either way.
  EXPECT_NEAR(frame.top(), std::max(area.top(), area.center().y() - frame.height() / 2), 1);
  EXPECT_NEAR(frame.left(), std::max(area.left(), area.center().x() - frame.width() / 2), 1);
}

// Grown to the whole administration, the window still fits a 1366×768
// screen with its title bar, so that the title and the close box stay on it.
TEST_F(WindowsTest, TheUnlockedAdministrationFitsASmallScreen) {
  GetUsersWindow w(cx, "QEL");
  ASSERT_NO_FATAL_FAILURE(unlock(w));
  // height() and width() leave out the window frame, so 30 pixels are kept for the title bar and 8
  // for the sides: at most 738 by 1358.
  EXPECT_LE(w.height(), 768 - 30);
  EXPECT_LE(w.width(), 1366 - 8);
}

TEST_F(WindowsTest, WithoutAGeneralPasswordThePromptSaysWhereToSetIt) {
  v().set("line_haslo", Value(""));
  GetUsersWindow w(cx, "QEL");
  w.open_modal();
  const QString prompt = w.findChild<QLabel*>("lbl_haslo_ogolne")->text();
  EXPECT_TRUE(prompt.startsWith("Podaj hasło ogólne i wciśnij Enter\n")) << prompt.toStdString();
  EXPECT_NE(prompt.indexOf("line_haslo"), -1);
  // Four blanks are as good as nothing typed. They must not count as equal to the empty line_haslo
  // and open the administration.
  w.password_box()->setText("    ");
  w.general_password();
  EXPECT_FALSE(w.unlocked());
}

TEST_F(WindowsTest, NoUsersTableNoWindow) {
  testkit::TempDir empty;
  // KODY is open from the constructor and has to be closed, so that sys_kody() looks for it in the
  // empty folder.
  s().close_all();
  cx.set_data_dir(empty.path());
  EXPECT_FALSE(sys_kody(cx, ""));
  // One message and no more: the missing table is reported once, with the folder searched in its
  // title.
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->last().title, "Folder roboczy: " + empty.path().string());
  EXPECT_EQ(dialogs->last().timeout_ms, 5000);
}

}  // namespace
}  // namespace qel::shell::users
