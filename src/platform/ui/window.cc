#include "platform/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <cctype>

#include "platform/text/ascii_case.h"
#include "platform/ui/windowless.h"

namespace qel::ui {

Window::Window(QWidget* parent, WindowStyle style) : QDialog(parent), style_(style) {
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
  if (!windowless()) return exec();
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
  QDialog::keyPressEvent(e);
}

void Window::escape_pressed() {
  if (escape_)
    escape_();
  else if (escape_closes_)
    reject();
}

void Window::closeEvent(QCloseEvent* e) {
  // Without a close box the window closes only from its own code.
  if (e->spontaneous() && (!style_.close_box || !style_.title_bar)) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
  if (e->isAccepted()) open_hidden_ = false;
}

void Window::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (style_.fixed_size && !sized_) {
    setFixedSize(size());
    sized_ = true;
  }
}

}  // namespace qel::ui
