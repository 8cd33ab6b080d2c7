#include "platform/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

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
  show();
  bring_to_front();
}

void Window::open_modal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  bring_to_front();
}

int Window::exec_modal() {
  setWindowModality(Qt::ApplicationModal);
  return exec();
}

void Window::bring_to_front() {
  if (!isVisible()) show();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (front_) front_->setFocus(Qt::OtherFocusReason);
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
}

void Window::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (style_.fixed_size && !sized_) {
    setFixedSize(size());
    sized_ = true;
  }
}

}  // namespace qel::ui
