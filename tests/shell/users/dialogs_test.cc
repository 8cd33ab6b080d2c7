// The small shared dialogs under the offscreen platform: tak_nie with its
// opener, the second console class, short_info.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/text_box.h"
#include "shell/users/comm_line_window.h"
#include "shell/users/register_users.h"
#include "shell/users/short_info_window.h"
#include "shell/users/tak_nie_window.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

// Runs the confirmation dialog, the second console and the self-closing information window on an
// offscreen display. The confirmation result travels through the variable glob_tak, which the
// opener also returns. Openers block while their dialog is up, so a test schedules its clicks with
// when_shown, or queues an answer, before calling them.
class DialogsTest : public UsersTest {
 protected:
  bool glob_tak() { return v().get("glob_tak").logical(); }
  // Runs `drive` on the modal dialog once the opener shows it.
  static void when_shown(std::function<void(QWidget*)> drive) {
    // A zero timer fires only when an event loop runs, here the loop of the modal dialog itself.
    // Scheduled after the opener, it would come too late.
    QTimer::singleShot(0, [drive] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      drive(w);
    });
  }
};

TEST_F(DialogsTest, TakNieCodeTest) {
  struct Case {
    const char* typed;
    bool confirms;
  };
  // The typed text must begin with the code, in either letter case. Anything may follow it, so
  // "KOWALE BUDOWALI i coś" passes, while a leading blank or a missing last letter fails.
  for (Case c : {Case{"kowale budowali", true}, Case{"KOWALE BUDOWALI i coś", true},
                 Case{" Kowale budowali", false}, Case{"Kowale budowal", false}, Case{"", false}}) {
    TakNie d(cx, confirmation_code(cx, Guard::Corrections));
    d.open_modal();
    d.code_box()->setText(QString::fromUtf8(c.typed));
    d.gotowe();
    EXPECT_EQ(glob_tak(), c.confirms) << c.typed;
    EXPECT_EQ(d.isVisible(), !c.confirms) << "a wrong code keeps it open, without a word";
    EXPECT_TRUE(dialogs->shown().empty());
  }
  EXPECT_EQ(confirmation_code(cx, Guard::StockHistory), "znam tu drogi");
  EXPECT_EQ(confirmation_code(cx, Guard::Console), "ble ble");
  // A value in line_kod_hist takes the place of the code checked above.
  v().set("line_kod_hist", Value("inny kod"));
  EXPECT_EQ(confirmation_code(cx, Guard::StockHistory), "inny kod");
}

TEST_F(DialogsTest, OpenerGivesGlobTakAndRezygnacjaLeavesItFalse) {
  // Starts as true, so the false at the end proves that a refusal resets it. The right code is
  // typed as well, which shows that the button decides.
  v().set("glob_tak", Value(true));
  when_shown([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Kasowanie dokumentu");
    auto* d = qobject_cast<TakNie*>(w);
    d->code_box()->setText("kowale budowali");
    QTest::mouseClick(d->findChild<QPushButton*>("bt_cancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(tak_nie(cx, "Kasowanie dokumentu", "Kowale budowali"));
  EXPECT_FALSE(glob_tak());

  // From here the opener is reached by its registered name, with its title and code passed as
  // values.
  register_users(cx.registry(), ini);
  when_shown([](QWidget* w) {
    auto* d = qobject_cast<TakNie*>(w);
    d->code_box()->setText("znam tu drogi!");
    QTest::mouseClick(d->findChild<QPushButton*>("bt_ok"), Qt::LeftButton);
  });
  std::vector<Value> args{Value("Odtwarzanie historii"), Value("znam tu drogi")};
  EXPECT_TRUE((*cx.registry().find("tak_nie"))(cx, args).logical());
  EXPECT_TRUE(glob_tak());
}

TEST_F(DialogsTest, SecondConsoleAsksTheCodeAndClosesTheTables) {
  // A table is open beforehand, so the empty list after construction shows that the console closed
  // it.
  ASSERT_TRUE(open_kody(cx));
  // The constructor already asks for the code, so the reply is queued before the console is built.
  dialogs->reply("ble ble");
  {
    CommLineForm c(cx);
    EXPECT_TRUE(c.confirmed());
    EXPECT_TRUE(s().used_areas().empty()) << "closed on creation";
    EXPECT_EQ(dialogs->last().title, "Obsługa wiersza polecenia");
    c.open_modal();
    c.command()->setText("USE KODY");
    c.wykonaj();
    EXPECT_TRUE(c.history()->toPlainText().contains("USE KODY"));
    EXPECT_FALSE(s().used_areas().empty());
  }
  EXPECT_TRUE(s().used_areas().empty()) << "closed when it goes";

  dialogs->cancel();
  CommLineForm refused(cx);
  EXPECT_FALSE(refused.confirmed());
  refused.open_modal();
  // A refused console still opens and then closes through the event loop, hence the wait of up to
  // 2000 ms of real time instead of a step of the test clock.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !refused.isVisible(); }, 2000));
}

TEST_F(DialogsTest, ShortInfoClosesByItselfAndOnEnter) {
  ShortInfo timed(cx);
  timed.open_modeless();
  // The limit is exactly 6000 ms: visible at 5999, gone one millisecond later.
  clock->advance(5999);
  EXPECT_TRUE(timed.isVisible());
  clock->advance(1);
  EXPECT_FALSE(timed.isVisible());

  // The clock stands still for this second window, so only the key can have closed it.
  ShortInfo keyed(cx);
  keyed.open_modeless();
  QTest::keyClick(keyed.text_box(), Qt::Key_Return);
  EXPECT_FALSE(keyed.isVisible());
}

}  // namespace
}  // namespace qel::shell::users
