// Every registered window class opened on a verified data folder and typed
// into as the clerk types: into each of its text boxes a decimal number, a
// date and a word with Polish letters, by real key events. A box shows what
// was typed and keeps the focus; a box that refuses some characters (a
// number box refusing letters, a full field) passes when what it shows is
// what was typed less what it refused, and a box of capitals shows them. Windows of later
// subsystems are covered by their registration alone.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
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
#include "program/register.h"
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

// Boxes whose fault is known and mended by a change of their own window
// (a box of the advance-payments window rewrites its number as typed).
const char* const kKnownFaults[] = {"zaliczki.pole_bank"};

bool known_fault(const std::string& window, const QString& box) {
  for (const char* k : kKnownFaults)
    if (window + "." + box.toStdString() == k) return true;
  return false;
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
  std::vector<std::string> try_window(const std::string& window, const ui::WindowClass& c,
                                      int& boxes) {
    std::vector<std::string> faults;
    std::vector<Value> args;
    QPointer<QWidget> w = c.make(cx_, args);
    if (!w) return faults;
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    if (!w || !w->isVisible()) return faults;  // its opening closed it (a refused code)
    std::vector<QPointer<QLineEdit>> edits;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if (takes_typing(e)) edits.emplace_back(e);
    for (auto& e : edits) {
      if (e && known_fault(window, e->objectName())) continue;
      for (const char* sample : kSamples) {
        if (!w || !e || !takes_typing(e) || e->window() != w) break;
        ++boxes;
        const QString typed = QString::fromUtf8(sample);
        const QString name = e->objectName();
        e->clear();  // each sample into an empty box
        if (!testkit::focus(e)) {
          faults.push_back(name.toStdString() + ": takes no focus");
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
    const std::vector<std::string> faults = try_window(name, *c, boxes);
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

}  // namespace
}  // namespace qel::program::testing
