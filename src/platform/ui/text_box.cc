#include "platform/ui/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace qel::ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { to_upper(); });
}

void TextBox::set_upper(bool on) {
  upper_ = on;
  if (on) to_upper();
}

void TextBox::to_upper() {
  if (!upper_) return;
  QString t = text();
  QString u = t.toUpper();
  if (u == t) return;
  int pos = cursorPosition();
  setText(u);
  setCursorPosition(qMin(pos, static_cast<int>(text().size())));
}

void TextBox::set_masked(bool on) {
  setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
  // The system's password fields show asterisks, not the style's dots.
  setStyleSheet(on ? QStringLiteral("lineedit-password-character: 42;") : QString());
}

bool TextBox::validate() {
  if (!valid_) return true;
  return valid_(*this);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && enter_moves_on_ && !(e->modifiers() & ~Qt::KeypadModifier)) {
    QLineEdit::keyPressEvent(e);  // returnPressed / editingFinished
    e->accept();
    focusNextPrevChild(true);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

bool TextBox::focusNextPrevChild(bool next) {
  if (!validate()) return true;  // handled: the focus stays
  skip_valid_ = true;            // already validated for this move
  bool moved = QLineEdit::focusNextPrevChild(next);
  skip_valid_ = false;
  return moved;
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Qt::FocusReason r = e->reason();
  // Another window or a popup taking the focus is no leaving of the box.
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  if (!skip_valid_ && !validate()) {
    // The focus has moved already (a click elsewhere): take it back.
    skip_valid_ = true;
    QTimer::singleShot(0, this, [this] {
      setFocus(Qt::OtherFocusReason);
      selectAll();
      skip_valid_ = false;
    });
    return;
  }
  emit left();
}

}  // namespace qel::ui
