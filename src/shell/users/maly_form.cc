#include "shell/users/maly_form.h"

#include <QGuiApplication>
#include <QScreen>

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
  QRect frame = w.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  w.move(frame.topLeft());
}

}  // namespace qel::shell::users
