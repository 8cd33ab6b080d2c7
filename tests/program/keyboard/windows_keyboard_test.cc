// Every registered window class opened on a verified data folder and typed
// into as the clerk types: into each of its text boxes a decimal number, a
// date and a word with Polish letters, by real key events, then a key typed
// over from the box's start. A box shows what
// was typed and keeps the focus; a box that refuses some characters (a
// number box refusing letters, a full field) passes when what it shows is
// what was typed less what it refused, and a box of capitals shows them. Windows of later
// subsystems are covered by their registration alone.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/registry.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "program/register_program.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"
#include "trade/trade_fixture.h"

namespace qel::program::testing {
namespace {

const char* const kSamples[] = {"15.25", "2026.12.27", "Zażółć jaźń"};

// What the box shows is what was typed, less characters it refused (and
// less the separators of its input mask).
bool typed_less_refused(const QString& shown, const QString& typed, bool masked) {
  int at = 0;
  for (QChar c : shown) {
    if (masked && !c.isLetterOrNumber()) continue;
    while (at < typed.size() && typed[at] != c) ++at;
    if (at == typed.size()) return false;
    ++at;
  }
  return true;
}

bool takes_typing(QLineEdit* e) {
  // The edits inside spin and combo boxes are Qt's, not the system's boxes.
  if (e->objectName().isEmpty() || e->objectName().startsWith("qt_")) return false;
  return e->isVisibleTo(e->window()) && e->isEnabled() && !e->isReadOnly() &&
         (e->focusPolicy() & Qt::TabFocus) && e->echoMode() == QLineEdit::Normal;
}

class WindowsKeyboardTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    register_all(cx_, {});
    if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
    ui::attach_scripted(cx_);
    cx_.vars->set("has_user", Value("JAN"));
    cx_.vars->set("has_status", Value("AZM"));
    // A user folder, as a logged-in user has: windows that work in it open.
    cx_.vars->set("has_folder", Value(dir_.path().string()));
    // Openers show nothing and modal windows return at once, so that no
    // reaction to typing waits on a window of its own.
    ui::set_windowless(true);
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
    testkit::close_open_windows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The faults of one window: "box: typed -> shown" per box that failed.
  // `unlock` names the buttons, pressed in turn, that open the window's
  // boxes for typing.
  std::vector<std::string> try_window(const ui::WindowClass& c, int& boxes,
                                      std::initializer_list<const char*> unlock = {}) {
    std::vector<std::string> faults;
    std::vector<Value> args;
    QPointer<QWidget> w = c.make(cx_, args);
    if (!w) return faults;
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    if (!w || !w->isVisible()) return faults;  // its opening closed it (a refused code)
    for (const char* name : unlock) {
      auto* b = w ? w->findChild<QPushButton*>(name) : nullptr;
      if (!b) return {std::string(name) + ": no such button"};
      b->click();
      QApplication::processEvents();
    }
    if (!w) return faults;
    std::vector<QPointer<QLineEdit>> edits;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if (takes_typing(e)) edits.emplace_back(e);
    for (auto& e : edits) {
      for (const char* sample : kSamples) {
        if (!w || !e || !takes_typing(e) || e->window() != w) break;
        ++boxes;
        const QString typed = QString::fromUtf8(sample);
        const QString name = e->objectName();
        e->clear();  // each sample into an empty box
        if (!testkit::focus(e)) {
          faults.push_back(name.toStdString() + ": takes no focus (it stays at " +
                           (QApplication::focusWidget()
                                ? QApplication::focusWidget()->objectName().toStdString()
                                : std::string("nothing")) +
                           ")");
          break;
        }
        testkit::type(typed);
        if (!e) break;
        const QString shown = e->text();
        // A box of capitals shows what was typed in capitals.
        const bool as_typed =
            shown == typed || shown == typed.toUpper() ||
            (ui::restricts_input(e) &&
             (typed_less_refused(shown, typed, !e->inputMask().isEmpty()) ||
              typed_less_refused(shown, typed.toUpper(), !e->inputMask().isEmpty())));
        if (!as_typed)
          faults.push_back(name.toStdString() + ": \"" + sample + "\" -> \"" + shown.toStdString() +
                           "\"");
        else if (QApplication::focusWidget() != e)
          faults.push_back(name.toStdString() + ": \"" + sample + "\" moved the focus to " +
                           (QApplication::focusWidget()
                                ? QApplication::focusWidget()->objectName().toStdString()
                                : std::string("nothing")));
        else if (e->text().size() > 1) {
          // Typed over from its start, the box keeps the cursor where the key
          // went in (a box that refuses the key keeps it at the start).
          testkit::press(Qt::Key_Home);
          testkit::type(typed.left(1));
          if (e && e->cursorPosition() > 1)
            faults.push_back(name.toStdString() + ": \"" + sample + "\" then Home and \"" +
                             typed.left(1).toStdString() + "\": the cursor went to " +
                             std::to_string(e->cursorPosition()) + " in \"" +
                             e->text().toStdString() + "\"");
        }
      }
    }
    if (w) delete w.data();
    testkit::close_open_windows();
    // A window that closes the tables (the console does) leaves them open again for the next.
    if (!trade::is_open(s(), "CN")) {
      EXPECT_TRUE(data::open_all(cx_));
      EXPECT_TRUE(data::open_mag(cx_, 1, false));
      trade::init_mag(cx_);
      trade::init_spr(cx_);
    }
    return faults;
  }
};

TEST_F(WindowsKeyboardTest, EveryWindowShowsWhatIsTypedIntoItsBoxes) {
  std::vector<std::string> classes;
  for (const std::string& n : cx_.registry().names())
    if (n.rfind("class:", 0) == 0) classes.push_back(n.substr(6));
  ASSERT_GT(classes.size(), 40u);
  int opened = 0, boxes = 0;
  std::ostringstream report;
  std::string untyped;  // windows that did not open here, or have no box to type into
  for (const std::string& name : classes) {
    const ui::WindowClass* c = ui::find_window_class(cx_.registry(), name);
    ASSERT_NE(c, nullptr) << name;
    int before = boxes;
    const std::vector<std::string> faults = try_window(*c, boxes);
    if (boxes > before)
      ++opened;
    else
      untyped += " " + name;
    for (const std::string& f : faults) report << name << "." << f << "\n";
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(report.str(), "") << opened << " of " << classes.size()
                              << " windows typed into; not typed into:" << untyped;
  RecordProperty("windows", opened);
  RecordProperty("typings", boxes);
}

// Windows whose boxes are read-only until buttons open them (the import
// settings' "zmień"; a station, a new document and its kind in the stock
// window): typed into once they are pressed.
TEST_F(WindowsKeyboardTest, BoxesOpenedByTheirButtonShowWhatIsTyped) {
  struct Unlocked {
    const char* window;
    std::initializer_list<const char*> buttons;
  } const kUnlocked[] = {{"read_plk", {"bt_kor"}},
                         {"read_z_plk", {"bt_kor"}},
                         {"m_rob_zak", {"cmd_m1", "bt_new_dok", "bt_pz"}}};
  for (const Unlocked& u : kUnlocked) {
    const ui::WindowClass* c = ui::find_window_class(cx_.registry(), u.window);
    ASSERT_NE(c, nullptr) << u.window;
    int locked = 0, unlocked = 0;
    try_window(*c, locked);
    std::ostringstream report;
    for (const std::string& f : try_window(*c, unlocked, u.buttons)) report << f << "\n";
    EXPECT_EQ(report.str(), "") << u.window;
    EXPECT_GT(unlocked, locked + 3 * 5) << u.window << ": its buttons opened no boxes";
  }
}

// The import windows' format letter and currency: what the model would cut
// to a broken byte is refused, and the clerk's small letters stay until the
// box is left, when the model's capitals show.
TEST_F(WindowsKeyboardTest, ImportCodesShowAsTypedAndInCapitalsOnceLeft) {
  struct Case {
    const char *window, *box, *typed, *shown, *left;  // left: nullptr when the model decides
  } const kCases[] = {
      {"read_plk", "pole_wal", "eur", "eur", "EUR"}, {"read_plk", "pole_typ", "s", "s", "S"},
      {"read_plk", "pole_typ", "ż", "", nullptr},    {"read_z_plk", "pole_typ", "ż", "", nullptr},
      {"read_z_plk", "pole_typ", "t", "T", "T"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.window) + "." + k.box + " <- " + k.typed);
    std::vector<Value> args;
    QPointer<QWidget> w = ui::find_window_class(cx_.registry(), k.window)->make(cx_, args);
    ASSERT_TRUE(w);
    w->show();
    w->findChild<QPushButton*>("bt_kor")->click();
    auto* e = w->findChild<QLineEdit*>(k.box);
    e->clear();
    ASSERT_TRUE(testkit::focus(e));
    testkit::type(QString::fromUtf8(k.typed));
    EXPECT_EQ(e->text(), QString::fromUtf8(k.shown));
    testkit::press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), e);
    if (k.left) {
      EXPECT_EQ(e->text(), QString::fromUtf8(k.left));
    }
    EXPECT_FALSE(e->text().contains(QChar::ReplacementCharacter));
    delete w.data();
  }
}

// The bank digit of the registration dialog: the account follows the digit
// as typed; a slot without an account is reset to 0 once the box is left.
TEST_F(WindowsKeyboardTest, BankDigitShowsAsTypedAndItsResetOnceLeft) {
  const std::string account = "12 3456 7890 1234 5678 9012 3456";
  cx_.vars->set("std_kb_2", Value(account));
  cx_.vars->set("std_kb_3", Value("00 0000 0000 0000 0000 0000 0000 0000 0000"));
  struct Case {
    const char *typed, *shown, *left;
    double recorded;
    bool own_account;
  } const kCases[] = {
      {"2", "2", "2", 2, true}, {"3", "3", "0", 0, false}, {"x", "0", "0", 0, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.typed);
    std::vector<Value> args{Value("FV"), Value(7), Value(100, 2), Value("PLN")};
    QPointer<QWidget> w = ui::find_window_class(cx_.registry(), "zaliczki")->make(cx_, args);
    ASSERT_TRUE(w);
    w->show();
    auto* e = w->findChild<QLineEdit*>("pole_bank");
    ASSERT_TRUE(testkit::focus(e));
    testkit::type(QString::fromUtf8(k.typed));
    EXPECT_EQ(e->text(), k.shown);
    EXPECT_EQ(w->findChild<QLabel*>("lab_konto")->text() == QString::fromStdString(account),
              k.own_account);
    testkit::press(Qt::Key_Tab);
    EXPECT_EQ(e->text(), k.left);
    EXPECT_EQ(cx_.vars->get("pole_bank").number(), k.recorded);
    delete w.data();
  }
}

}  // namespace
}  // namespace qel::program::testing
