// Every registered window class, opened on a screen of 1366×768 as a clerk
// would see it: the window lies within the screen, title bar and all, and no
// caption of a label, button, check box or group is wider than its control
// at the form font. The faults found are listed in the test's output.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "program/register_program.h"
#include "testkit/qt/close_windows.h"
#include "trade/trade_fixture.h"

namespace qel::program {
namespace {

constexpr int kScreenWidth = 1366, kScreenHeight = 768;

// The widest line of a caption, mnemonic marks aside.
int text_width(const QFontMetrics& fm, QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Room a control leaves for its caption, and what the caption needs.
struct Room {
  int need = 0;
  int has = 0;
};

Room room_of(QWidget* w) {
  const QFontMetrics fm(w->font());
  const QRect r = w->contentsRect();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return {};
    if (l->wordWrap()) return {l->heightForWidth(r.width()), r.height()};
    return {text_width(fm, l->text()) + 2 * l->margin() + (l->indent() > 0 ? l->indent() : 0),
            r.width()};
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return {};
    return {text_width(fm, g->title()) + fm.averageCharWidth(), r.width()};
  }
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || b->text().isEmpty()) return {};
  QStyle* st = b->style();
  int need = text_width(fm, b->text());
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  if (qobject_cast<QCheckBox*>(b)) {
    need += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
            st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
  } else if (qobject_cast<QRadioButton*>(b)) {
    need += st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
            st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
  } else if (qobject_cast<QPushButton*>(b)) {
    // The bevel and the margin the style keeps round a push button's text.
    QStyleOptionButton o;
    o.initFrom(b);
    const QRect inside = st->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    return {need, inside.width()};
  }
  return {need, r.width()};
}

struct Fit {
  std::string window;
  QSize size;
  QRect frame;
  std::vector<std::string> clipped;  // "control: text (need/has)"

  bool fine(const QRect& screen) const {
    return size.width() <= kScreenWidth && size.height() <= kScreenHeight &&
           screen.contains(frame) && clipped.empty();
  }
};

Fit measure(const std::string& name, QWidget* w) {
  Fit f{name, w->size(), w->frameGeometry(), {}};
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisibleTo(w) || c->width() <= 0) continue;
    const Room r = room_of(c);
    if (r.need <= r.has) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) text = g->title();
    f.clipped.push_back(c->objectName().toStdString() + " \"" +
                        text.simplified().left(40).toStdString() + "\" " + std::to_string(r.need) +
                        "/" + std::to_string(r.has));
  }
  return f;
}

class WindowFit : public trade::testing::TradeTest {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    // A screen of the size the windows must fit, with frames round windows.
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"s\", "
                              "\"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                              "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(kScreenWidth)
                   .arg(kScreenHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", "/tmp/qel-xdg");
    static int argc = 1;
    static char arg0[] = "test_program_screen";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
  }

  void SetUp() override {
    TradeTest::SetUp();
    register_all(cx_, {});
    if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
    dialogs_ = &ui::attach_scripted(cx_);
    cx_.vars->set("has_user", Value("JK"));
    cx_.vars->set("has_status", Value("ACDKLMORSZ"));
  }
  void TearDown() override { testkit::close_open_windows(); }

  ui::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(WindowFit, EveryWindowClassFitsTheScreenAndShowsItsCaptionsWhole) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(kScreenWidth, kScreenHeight));
  std::vector<std::string> classes;
  for (const std::string& n : cx_.registry().names())
    if (n.rfind("class:", 0) == 0) classes.push_back(n.substr(6));
  ASSERT_GT(classes.size(), 20u);
  std::vector<Fit> faults;
  int opened = 0;
  for (const std::string& name : classes) {
    const ui::WindowClass* wc = ui::find_window_class(cx_.registry(), name);
    ASSERT_NE(wc, nullptr) << name;
    std::vector<Value> args;
    // A dialog the opening itself runs (a confirmation code …) is left as Esc leaves it.
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    esc.start(20);
    QPointer<QWidget> w = wc->make(cx_, args);
    esc.stop();
    if (!w) continue;
    ++opened;
    w->show();
    QApplication::processEvents();
    if (!w) continue;
    Fit f = measure(name, w);
    if (!f.fine(screen)) faults.push_back(std::move(f));
    delete w.data();
    testkit::close_open_windows();
  }
  // The workstations the menu opens through their procedures, and what they open beside them.
  for (const char* proc : {"m_pok_kat", "m_rob_zak", "m_rob_spr", "lada"}) {
    const Procedure* p = cx_.registry().find(proc);
    if (!p) continue;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    esc.start(20);
    std::vector<Value> args;
    (*p)(cx_, args);
    esc.stop();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !qobject_cast<ui::Window*>(w)) continue;
      ++opened;
      Fit f = measure(std::string(proc) + ":" + w->objectName().toStdString(), w);
      if (!f.fine(screen)) faults.push_back(std::move(f));
    }
    if (cx_.windows) cx_.windows->close_all();
    testkit::close_open_windows();
  }
  std::cout << "windows opened: " << opened << " of " << classes.size() << " classes\n";
  for (const Fit& f : faults) {
    std::cout << f.window << " " << f.size.width() << "x" << f.size.height() << " at "
              << f.frame.x() << "," << f.frame.y() << "\n";
    for (const std::string& c : f.clipped) std::cout << "  clipped " << c << "\n";
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " windows do not fit or clip a caption";
}

// The goods picker is wider than the screen as drawn; its name fields give
// way, so that the clerk sees the whole panel without scrolling the window.
TEST_F(WindowFit, TheGoodsPickerFitsWithoutScrolling) {
  const ui::WindowClass* wc = ui::find_window_class(cx_.registry(), "get_tow");
  ASSERT_NE(wc, nullptr);
  std::vector<Value> args;
  QPointer<QWidget> w = wc->make(cx_, args);
  ASSERT_TRUE(w);
  w->show();
  QApplication::processEvents();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("qel_scroll")), nullptr);
  EXPECT_LE(w->frameGeometry().width(), kScreenWidth);
  delete w.data();
}

}  // namespace
}  // namespace qel::program
