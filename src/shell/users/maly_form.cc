#include "shell/users/maly_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace qel::shell::users {

MalyForm::MalyForm(QWidget* parent, ui::WindowStyle style) : ui::Window(parent, style) {
  setObjectName("maly_form");
  setWindowTitle("...");
}

void MalyForm::showEvent(QShowEvent* e) {
  ui::Window::showEvent(e);
  if (centred_) return;
  centred_ = true;
  centre_on_screen(*this);
}

void centre_on_screen(QWidget& w) {
  QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = w.frameGeometry();
  frame.moveCenter(area.center());
  // A window bigger than the screen keeps its top left corner on it.
  w.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

}  // namespace qel::shell::users
