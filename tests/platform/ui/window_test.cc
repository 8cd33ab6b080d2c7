#include "platform/ui/window.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::show_active;

TEST(WindowTest, StylesBecomeWindowFlags) {
  Window plain;
  EXPECT_TRUE(plain.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(plain.windowFlags() & Qt::FramelessWindowHint);

  Window styled(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true});
  EXPECT_FALSE(styled.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(styled.windowFlags() & Qt::WindowTitleHint);
  EXPECT_TRUE(styled.windowFlags() & Qt::WindowStaysOnTopHint);

  Window bare(nullptr, {.title_bar = false});
  EXPECT_TRUE(bare.windowFlags() & Qt::FramelessWindowHint);
}

TEST(WindowTest, FixedSizeHoldsTheSizeItWasShownWith) {
  Window w(nullptr, {.fixed_size = true});
  w.resize(320, 200);
  w.show();
  EXPECT_EQ(w.minimumSize(), QSize(320, 200));
  EXPECT_EQ(w.maximumSize(), QSize(320, 200));
}

TEST(WindowTest, WithoutCloseBoxOnlyItsOwnCodeClosesIt) {
  Window w(nullptr, {.close_box = false});
  w.show();
  // A close event at the native window is what the desktop's close sends.
  QCloseEvent from_desktop;
  QApplication::sendEvent(w.windowHandle(), &from_desktop);
  EXPECT_TRUE(w.isVisible());
  w.close();
  EXPECT_FALSE(w.isVisible());
}

// A window manager that draws a close box anyway: the box does what Esc does.
TEST(WindowTest, ADrawnCloseBoxDoesWhatEscDoes) {
  Window closes(nullptr, {.close_box = false});
  closes.set_escape_closes(true);
  closes.show();
  QCloseEvent from_desktop;
  QApplication::sendEvent(closes.windowHandle(), &from_desktop);
  EXPECT_FALSE(closes.isVisible());

  Window handled(nullptr, {.close_box = false});
  int escapes = 0;
  handled.set_escape([&] { ++escapes; });
  handled.show();
  QCloseEvent again;
  QApplication::sendEvent(handled.windowHandle(), &again);
  EXPECT_EQ(escapes, 1);
  EXPECT_TRUE(handled.isVisible());  // the handler decides
}

struct PlaceCase {
  const char* what;
  QRect geometry;
  QRect placed;
};

TEST(WindowTest, WithinScreenKeepsTheTitleBarOnTheScreen) {
  const QRect area(0, 0, 1366, 768);
  const QMargins title(0, 30, 0, 0);
  for (const PlaceCase& c : {
           PlaceCase{"fits where it is", {100, 100, 600, 400}, {100, 100, 600, 400}},
           PlaceCase{"at 0,0 under the title bar", {0, 0, 660, 700}, {0, 30, 660, 700}},
           PlaceCase{"off the left", {-198, 60, 962, 44}, {0, 60, 962, 44}},
           PlaceCase{"past the bottom right", {900, 600, 600, 300}, {766, 468, 600, 300}},
           PlaceCase{"larger than the screen", {49, 0, 1265, 1553}, {49, 30, 1265, 738}},
       })
    EXPECT_EQ(within_screen(c.geometry, area, title), c.placed) << c.what;
  // Borders round the window count as well.
  EXPECT_EQ(within_screen({0, 0, 1366, 768}, area, {4, 26, 4, 4}), QRect(4, 26, 1358, 738));
}

// A form drawn larger than the screen keeps its geometry inside a scroll
// area, and the window itself fits the screen.
TEST(WindowTest, AFormLargerThanTheScreenScrolls) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Window w(nullptr, {.fixed_size = true});
  auto* far = new QLineEdit(&w);
  far->setObjectName("pole_dalej");
  far->setGeometry(10, area.height() + 200, 100, 22);
  w.resize(area.width() - 100, area.height() + 300);
  w.show();
  EXPECT_LE(w.frameGeometry().height(), area.height());
  EXPECT_TRUE(area.contains(w.frameGeometry()));
  auto* scroll = w.findChild<QScrollArea*>("qel_scroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_dalej"), far);
  EXPECT_TRUE(far->isVisibleTo(&w));
  EXPECT_EQ(far->geometry(), QRect(10, area.height() + 200, 100, 22));
  EXPECT_EQ(scroll->widget()->size(), QSize(area.width() - 100, area.height() + 300));
}

// A window narrower than its title is widened to it, so that a window
// manager's bold title bar shows it whole.
TEST(WindowTest, AWindowIsAsWideAsItsTitle) {
  Window w;
  w.setWindowTitle(QString::fromUtf8("Logowanie użytkownika systemu QEL"));
  w.resize(120, 80);
  w.show();
  EXPECT_GE(w.width(), title_bar_width(w, w.windowTitle()));
}

// The control that was to have the focus keeps it when the form moves into
// its scroll area, as a window opened modally sets it before it is shown.
TEST(WindowTest, AScrolledFormKeepsTheFocusOfItsFrontControl) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Window w;
  auto* first = new QLineEdit(&w);
  first->setGeometry(10, 10, 100, 22);
  auto* front = new QLineEdit(&w);
  front->setGeometry(10, 40, 100, 22);
  w.resize(area.width() / 2, area.height() + 300);
  w.set_front_control(front);
  front->setFocus(Qt::OtherFocusReason);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ASSERT_NE(w.findChild<QScrollArea*>("qel_scroll"), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), front);
}

// A form only too tall gets the room of its scroll bar beside it, so that
// nothing of its width hides under the bar.
TEST(WindowTest, AFormTooTallKeepsItsWholeWidthBesideTheScrollBar) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Window w;
  auto* edge = new QLineEdit(&w);
  edge->setGeometry(area.width() / 2 - 60, 10, 50, 22);
  w.resize(area.width() / 2, area.height() + 300);
  w.show();
  QCoreApplication::processEvents();
  auto* scroll = w.findChild<QScrollArea*>("qel_scroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_GE(scroll->viewport()->width(), area.width() / 2);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(area.contains(w.frameGeometry()));
}

// A caption a little wider than its control is set a little smaller.
TEST(WindowTest, ACaptionTooWideForItsButtonIsSetSmaller) {
  Window w;
  auto* b = new QPushButton("Wyloguj stanowisko", &w);
  b->setGeometry(10, 10, 100, 26);
  auto* fits = new QPushButton("OK", &w);
  fits->setGeometry(10, 40, 100, 26);
  w.resize(200, 100);
  w.show();
  QStyleOptionButton o;
  o.initFrom(b);
  const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
  EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), inside.width());
  EXPECT_LT(QFontInfo(b->font()).pixelSize(), QFontInfo(form_font()).pixelSize());
  EXPECT_EQ(fits->font(), form_font());
}

// A panel placed by hand and shown later has its check box captions fitted
// too; a control a layout has not placed yet keeps its font.
TEST(WindowTest, HiddenPanelsAreFittedAndUnplacedControlsKeepTheirFont) {
  Window w;
  auto* panel = new QWidget(&w);
  panel->setGeometry(0, 0, 300, 60);
  auto* ch = new QCheckBox(QString::fromUtf8("uwzględnienie marży w wysokości"), panel);
  const int need = QFontMetrics(form_font()).horizontalAdvance(ch->text());
  ch->setGeometry(5, 5, need + 16, 22);  // a little short of indicator + caption
  panel->hide();
  auto* holder = new QWidget(&w);
  holder->setGeometry(0, 70, 400, 40);
  auto* lay = new QVBoxLayout(holder);
  auto* later = new QLabel(QString::fromUtf8("Status dostępu (uprawnienia)"));
  lay->addWidget(later);
  later->hide();
  w.resize(420, 120);
  w.show();
  QStyle* st = ch->style();
  const int room = ch->contentsRect().width() - st->pixelMetric(QStyle::PM_IndicatorWidth) -
                   st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  EXPECT_LE(QFontMetrics(ch->font()).horizontalAdvance(ch->text()), room);
  EXPECT_EQ(later->font(), form_font());
}

TEST(WindowTest, WindowsUseTheFormFont) {
  Window w;
  auto* l = new QLineEdit(&w);
  EXPECT_EQ(l->font(), form_font());
  EXPECT_GT(form_font().pointSize(), 0);  // windows that scale it work in points
}

struct EscCase {
  const char* what;
  bool closes;
  bool handler;
  bool visible_after;
  int handled;
};

TEST(WindowTest, EscapeDoesWhatTheWindowSays) {
  for (EscCase c : {EscCase{"nothing by default", false, false, true, 0},
                    EscCase{"closes", true, false, false, 0},
                    EscCase{"handler instead of closing", true, true, true, 1}}) {
    Window w;
    int handled = 0;
    w.set_escape_closes(c.closes);
    if (c.handler) w.set_escape([&] { ++handled; });
    ASSERT_TRUE(show_active(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.isVisible(), c.visible_after) << c.what;
    EXPECT_EQ(handled, c.handled) << c.what;
  }
}

TEST(WindowTest, KeyPreviewSeesKeysBeforeTheControls) {
  Window w;
  auto* edit = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  l->addWidget(edit);
  QString seen;
  w.set_key_preview([&](QKeyEvent& e) {
    seen += e.text();
    return e.text() == "x";  // the window keeps "x" for itself
  });
  ASSERT_TRUE(show_active(&w));
  edit->setFocus();
  testing::type_text(edit, "axb");
  EXPECT_EQ(seen, "axb");
  EXPECT_EQ(edit->text(), "ab");
  w.set_key_preview({});
  testing::type_text(edit, "x");
  EXPECT_EQ(edit->text(), "abx");
}

TEST(WindowTest, ActivateAndDeactivateHooksRun) {
  Window a, b;
  int on = 0, off = 0;
  a.set_on_activate([&] { ++on; });
  a.set_on_deactivate([&] { ++off; });
  ASSERT_TRUE(show_active(&a));
  EXPECT_EQ(on, 1);
  ASSERT_TRUE(show_active(&b));
  EXPECT_EQ(off, 1);
  a.bring_to_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a, 2000));
  EXPECT_EQ(on, 2);
}

TEST(WindowTest, BroughtToFrontFocusesItsFrontControl) {
  Window w;
  auto* first = new QLineEdit(&w);
  auto* end = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  l->addWidget(first);
  l->addWidget(end);
  w.set_front_control(end);
  ASSERT_TRUE(show_active(&w));
  first->setFocus();
  w.bring_to_front();
  EXPECT_TRUE(end->hasFocus());
}

// Enter in a box that leaves the key presses a default button the window
// set, never the first button of the tab order that the dialog chose.
TEST(WindowTest, EnterInABoxPressesOnlyADefaultTheWindowSet) {
  for (bool own_default : {false, true}) {
    Window w;
    auto* first = new QPushButton("<>", &w);
    auto* edit = new QLineEdit(&w);
    auto* ok = new QPushButton("OK", &w);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(first);
    l->addWidget(edit);
    l->addWidget(ok);
    if (own_default) ok->setDefault(true);
    int first_clicks = 0, ok_clicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++first_clicks; });
    QObject::connect(ok, &QPushButton::clicked, [&] { ++ok_clicks; });
    ASSERT_TRUE(show_active(&w));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(first_clicks, 0) << own_default;
    EXPECT_EQ(ok_clicks, own_default ? 1 : 0);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(first_clicks, 1) << "Enter on a button presses it";
  }
}

// Enter leaves a plain entry box for the next control, after the box's own
// reaction; a reaction that moved the focus keeps it where it put it.
TEST(WindowTest, EnterLeavesAPlainBoxForTheNext) {
  Window w;
  auto* a = new QLineEdit(&w);
  auto* b = new QLineEdit(&w);
  auto* c = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  for (QWidget* x : {static_cast<QWidget*>(new QPushButton("<>", &w)), static_cast<QWidget*>(a),
                     static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
    l->addWidget(x);
  int finished = 0;
  QObject::connect(a, &QLineEdit::editingFinished, [&] { ++finished; });
  QObject::connect(b, &QLineEdit::returnPressed, [&] { a->setFocus(); });
  ASSERT_TRUE(show_active(&w));
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_GE(finished, 1);
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_TRUE(a->hasFocus()) << "the box's reaction put the focus back";
}

TEST(WindowTest, AModalRunFocusesItsFrontControl) {
  Window w;
  auto* first = new QLineEdit(&w);
  auto* front = new QLineEdit(&w);
  auto* l = new QVBoxLayout(&w);
  l->addWidget(first);
  l->addWidget(front);
  w.set_front_control(front);
  bool focused = false;
  QTimer::singleShot(0, &w, [&] {
    focused = QTest::qWaitForWindowActive(&w, 2000) && front->hasFocus();
    w.reject();
  });
  w.exec_modal();
  EXPECT_TRUE(focused);
}

}  // namespace
}  // namespace qel::ui
