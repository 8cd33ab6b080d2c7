#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "platform/text/ascii_case.h"
#include "platform/ui/text_box.h"
#include "platform/ui/windowless.h"

namespace qel::ui {

namespace {

// Notes the plain box an Enter was pressed in, so that the window can tell
// whether the box's own reaction moved the focus before the key came back.
class EnterWatch : public QObject {
 public:
  EnterWatch(QObject* parent, QPointer<QWidget>* from) : QObject(parent), from_(from) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) *from_ = static_cast<QWidget*>(watched);
    }
    return false;
  }

 private:
  QPointer<QWidget>* from_;
};

}  // namespace

namespace {

// The frame round a window; while the window manager has not framed it
// yet, a title bar and thin borders.
QMargins frame_of(const QWidget& w, bool title_bar) {
  if (!title_bar) return {};
  const QRect frame = w.frameGeometry(), inner = w.geometry();
  if (inner.top() - frame.top() > 8)
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
  const int border = 4;
  return {border, w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w) + border, border,
          border};
}

// What a caption needs beside what its control gives it (0: it fits).
int overflow(QWidget* w) {
  const QFontMetrics fm(w->font());
  auto widest = [&](QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    int most = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
      most = std::max(most, fm.horizontalAdvance(line));
    return most;
  };
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) return 0;
    return std::max(0, widest(l->text()) + 2 * l->margin() - l->contentsRect().width());
  }
  auto* a = qobject_cast<QAbstractButton*>(w);
  if (!a || a->text().isEmpty()) return 0;
  QStyle* st = a->style();
  const int icon = a->icon().isNull() ? 0 : a->iconSize().width() + 4;
  if (qobject_cast<QCheckBox*>(a))
    return std::max(0, widest(a->text()) + icon +
                           st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, a) +
                           st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, a) -
                           a->contentsRect().width());
  if (qobject_cast<QRadioButton*>(a))
    return std::max(0, widest(a->text()) + icon +
                           st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, a) +
                           st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, a) -
                           a->contentsRect().width());
  auto* b = qobject_cast<QPushButton*>(a);
  if (!b) return 0;
  QStyleOptionButton o;
  o.initFrom(b);
  const QRect inside = st->subElementRect(QStyle::SE_PushButtonContents, &o, b);
  return std::max(0, widest(b->text()) + icon - inside.width());
}

}  // namespace

int title_bar_width(const QWidget& w, const QString& title) {
  QFont bold = w.font();
  bold.setBold(true);
  const int frame = 140;  // the window manager's buttons and margins
  return QFontMetrics(bold).horizontalAdvance(title) + frame;
}

QFont form_font() {
  static const QFont font = [] {
    // In points, as the forms' own font sizes are (some windows scale them).
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    const QString got = QFontInfo(arial).family();
    for (const char* like : {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"})
      if (got.compare(QLatin1String(like), Qt::CaseInsensitive) == 0) return arial;
    QFont dejavu(QStringLiteral("DejaVu Sans"));
    dejavu.setPointSize(8);
    return dejavu;
  }();
  return font;
}

QRect within_screen(const QRect& geometry, const QRect& available, const QMargins& frame) {
  const QRect room = available.marginsRemoved(frame);
  QRect g = geometry;
  g.setSize(g.size().boundedTo(room.size().expandedTo(QSize(1, 1))));
  if (g.right() > room.right()) g.moveRight(room.right());
  if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
  if (g.left() < room.left()) g.moveLeft(room.left());
  if (g.top() < room.top()) g.moveTop(room.top());
  return g;
}

Window::Window(QWidget* parent, WindowStyle style) : QDialog(parent), style_(style) {
  setFont(form_font());
  apply_flags();
}

void Window::set_window_style(WindowStyle style) {
  style_ = style;
  apply_flags();
}

void Window::apply_flags() {
  Qt::WindowFlags f = Qt::Dialog;
  if (!style_.title_bar) {
    f |= Qt::FramelessWindowHint;
  } else {
    // Customised so that only the hints asked for remain.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style_.close_box) f |= Qt::WindowCloseButtonHint;
  }
  if (style_.always_on_top) f |= Qt::WindowStaysOnTopHint;
  setWindowFlags(f);
  setSizeGripEnabled(false);
}

void Window::set_key_preview(std::function<bool(QKeyEvent&)> fn) {
  bool had = static_cast<bool>(preview_);
  preview_ = std::move(fn);
  if (preview_ && !had) qApp->installEventFilter(this);
  if (!preview_ && had) qApp->removeEventFilter(this);
}

void Window::open_modeless() {
  setModal(false);
  bring_to_front();
}

void Window::open_modal() {
  setWindowModality(Qt::ApplicationModal);
  bring_to_front();
}

int Window::exec_modal() {
  setWindowModality(Qt::ApplicationModal);
  if (!windowless()) {
    // exec() shows the window itself: without this the first control in the
    // tab order, often a read-only box, took the focus.
    if (front_) front_->setFocus(Qt::OtherFocusReason);
    return exec();
  }
  activate_hidden();
  if (open_hidden_) escape_pressed();
  if (open_hidden_) reject();
  return result();
}

void Window::bring_to_front() {
  if (windowless()) {
    activate_hidden();
    return;
  }
  if (!isVisible()) show();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (front_) front_->setFocus(Qt::OtherFocusReason);
}

void Window::activate_hidden() {
  open_hidden_ = true;
  ++activations_;
  activated();
  if (on_activate_) on_activate_();
}

bool Window::is_open() const {
  return windowless() ? open_hidden_ : isVisible();
}

void Window::release() {
  if (escape_ && is_open()) escape_();
  if (is_open()) close();
  open_hidden_ = false;
}

void Window::done(int r) {
  open_hidden_ = false;
  QDialog::done(r);
}

QPushButton* Window::button(std::string_view name) const {
  return child<QPushButton>(name);
}
TextBox* Window::box(std::string_view name) const {
  return child<TextBox>(name);
}
QLineEdit* Window::field(std::string_view name) const {
  return child<QLineEdit>(name);
}
QCheckBox* Window::check(std::string_view name) const {
  return child<QCheckBox>(name);
}
QRadioButton* Window::option(std::string_view name) const {
  return child<QRadioButton>(name);
}
QLabel* Window::label(std::string_view name) const {
  return child<QLabel>(name);
}

void Window::add_method(const std::string& name, Method m) {
  methods_[text::lower_ascii(name)] = std::move(m);
}

const Window::Method* Window::method(const std::string& name) const {
  auto it = methods_.find(text::lower_ascii(name));
  return it == methods_.end() ? nullptr : &it->second;
}

bool Window::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    ++activations_;
    activated();
    if (on_activate_) on_activate_();
  } else if (e->type() == QEvent::WindowDeactivate) {
    deactivated();
    if (on_deactivate_) on_deactivate_();
  }
  return QDialog::event(e);
}

bool Window::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !preview_) return QDialog::eventFilter(watched, e);
  auto* w = qobject_cast<QWidget*>(watched);
  // Only keys meant for this window (the filter sits on the application),
  // and only at their first receiver: an ignored key travels on to the
  // parents and would pass here again.
  if (!w || w->window() != this || !isVisible()) return false;
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != this) first = this;
  if (w != first) return false;
  return preview_(*static_cast<QKeyEvent*>(e));
}

void Window::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    escape_pressed();
    e->accept();
    return;
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
    // Enter left over by a box presses only a default the window set; the
    // button QDialog chose is pressed by Enter on itself alone.
    QPushButton* def = nullptr;
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisible()) def = b;
    if (!def || def == implicit_default_) {
      // A plain entry box is left by Enter, as a TextBox is; a TextBox that
      // keeps the focus on Enter has said so itself.
      QWidget* from = enter_from_;
      enter_from_ = nullptr;
      QWidget* f = QApplication::focusWidget();
      // A check box or an option is left by Enter as a box is; it has no use
      // of its own for the key.
      const bool option = (qobject_cast<QCheckBox*>(f) || qobject_cast<QRadioButton*>(f)) &&
                          f->window() == this;
      if ((from && f == from) || option) focusNextChild();
      e->accept();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

void Window::date_boxes(std::initializer_list<const char*> names) {
  for (const char* n : names) date_boxes_.push_back(QString::fromLatin1(n));
  if (isVisible()) apply_date_boxes();
}

void Window::apply_date_boxes() {
  std::vector<QString> left;
  for (const QString& n : date_boxes_) {
    if (auto* e = findChild<QLineEdit*>(n))
      date_box(e);
    else
      left.push_back(n);
  }
  date_boxes_ = std::move(left);
}

void Window::setVisible(bool visible) {
  if (visible && !date_boxes_.empty()) apply_date_boxes();
  if (!visible || isVisible() || implicit_default_) {
    QDialog::setVisible(visible);
    return;
  }
  // Showing a dialog without a default button makes the first button of the
  // tab order its default, so that Enter in any box would press it.
  bool had_default = false;
  for (QPushButton* b : findChildren<QPushButton*>()) had_default = had_default || b->isDefault();
  QDialog::setVisible(true);
  if (!enter_watch_) enter_watch_ = new EnterWatch(this, &enter_from_);
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (!qobject_cast<TextBox*>(e)) e->installEventFilter(enter_watch_);
  if (had_default) return;
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (!b->isDefault()) continue;
    implicit_default_ = b;
    b->setDefault(false);
    break;
  }
}

void Window::escape_pressed() {
  if (escape_)
    escape_();
  else if (escape_closes_)
    reject();
}

void Window::closeEvent(QCloseEvent* e) {
  // Without a close box the window closes only from its own code; a box the
  // window manager draws anyway does what Esc does.
  if (e->spontaneous() && (!style_.close_box || !style_.title_bar)) {
    e->ignore();
    escape_pressed();
    return;
  }
  QDialog::closeEvent(e);
  if (e->isAccepted()) open_hidden_ = false;
}

void Window::showEvent(QShowEvent* e) {
  if (!fitted_ && !e->spontaneous()) {
    fitted_ = true;
    fit_to_screen();
  }
  QDialog::showEvent(e);
  if (style_.fixed_size && !sized_) {
    setFixedSize(size());
    sized_ = true;
  }
}

void Window::set_geometry_on_screen(const QRect& geometry) {
  QScreen* sc = screen();
  setGeometry(
      sc ? within_screen(geometry, sc->availableGeometry(), frame_of(*this, style_.title_bar))
         : geometry);
}

void Window::fit_to_screen() {
  fit_captions();
  QScreen* sc = screen();
  if (!sc) return;
  const QRect area = sc->availableGeometry();
  const QMargins frame = frame_of(*this, style_.title_bar);
  const QSize room = area.marginsRemoved(frame).size();
  // A window narrower than its title would have the middle of it cut out.
  if (style_.title_bar && !windowTitle().isEmpty()) {
    const int titled = std::min(title_bar_width(*this, windowTitle()), room.width());
    if (width() < titled) {
      setMaximumWidth(std::max(maximumWidth(), titled));
      resize(titled, height());
    }
  }
  if (width() > room.width() || height() > room.height()) {
    // Moving the controls into the scroll area takes the focus from them.
    QPointer<QWidget> had = focusWidget();
    scroll_form(room);
    if (had)
      had->setFocus(Qt::OtherFocusReason);
    else if (front_)
      front_->setFocus(Qt::OtherFocusReason);
  }
  const QRect fitted = within_screen(geometry(), area, frame);
  if (fitted != geometry()) setGeometry(fitted);
}

// The forms are drawn for the form font; a caption that still comes out a
// little wider is set smaller, down to three quarters of that size.
void Window::fit_captions() {
  const int full = QFontInfo(font()).pixelSize();
  const int least = full * 3 / 4;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    // A hidden control a layout places has no width of its own yet: measuring
    // it would shrink a caption that fits once it is shown.
    if (!w->isVisibleTo(this) && !w->testAttribute(Qt::WA_Resized)) continue;
    if (w->width() <= 0 || w->testAttribute(Qt::WA_SetFont) || overflow(w) == 0) continue;
    QFont f = w->font();
    for (int px = full - 1; px >= least; --px) {
      f.setPixelSize(px);
      w->setFont(f);
      if (overflow(w) == 0) break;
    }
  }
}

// The form stays as drawn inside a scroll area that fills the window.
void Window::scroll_form(QSize room) {
  const QSize drawn = size();
  auto* inner = new QWidget;
  inner->setObjectName(QStringLiteral("qel_form"));
  if (QLayout* l = layout()) {
    inner->setLayout(l);  // takes the layout and the widgets it holds
  }
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == inner || w->isWindow()) continue;
    const QRect g = w->geometry();
    const bool hidden = w->isHidden();
    w->setParent(inner);
    w->setGeometry(g);
    w->setVisible(!hidden);
  }
  inner->setMinimumSize(drawn.expandedTo(inner->minimumSizeHint()));
  inner->resize(drawn);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("qel_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the focus belongs to the form's controls
  scroll->setWidgetResizable(inner->layout() != nullptr);
  scroll->setWidget(inner);
  // Made while the window is being shown: new children wait to be shown.
  inner->show();
  scroll->show();
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(scroll);
  // The scroll bar of the direction cut short takes room from the other:
  // the window grows by it where the screen allows, else the form's edge
  // would hide under it and a second scroll bar appear.
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  QSize need = inner->minimumSize();  // the layout may want more than drawn
  if (need.height() > room.height()) need.rwidth() += bar;
  if (need.width() > room.width()) need.rheight() += bar;
  const QSize want = need.boundedTo(room);
  setMinimumSize(QSize(0, 0));
  setMaximumSize(need.expandedTo(room));
  resize(want);
  if (style_.fixed_size) {
    setFixedSize(want);
    sized_ = true;
  }
}

}  // namespace qel::ui
