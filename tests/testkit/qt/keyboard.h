// The clerk's keyboard for window tests: real key events into the widget
// that has the focus, as a person types them. Qt Test 6.4's keyClicks aborts
// on Polish letters outside Latin-1, so every character goes as a key event
// carrying its text.
#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qel::testkit {

// The window of `w` active and `w` given the focus as Tab gives it (a line
// edit's text selected, so that typing replaces it); false when it did not take it.
inline bool focus(QWidget* w) {
  QWidget* win = w->window();
  if (!win->isVisible()) win->show();
  QApplication::setActiveWindow(win);
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();  // also when it had the focus
  return w->hasFocus();
}

// The widget the keys go to: the one with the focus, else `w`.
inline QWidget* key_target(QWidget* w = nullptr) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : w;
}

inline Qt::Key key_of(QChar c) {
  if (c == '.') return Qt::Key_Period;
  if (c == ',') return Qt::Key_Comma;
  if (c == '-') return Qt::Key_Minus;
  if (c == ' ') return Qt::Key_Space;
  const QChar u = c.toUpper();
  if (u.unicode() < 0x80 && u.isLetterOrNumber()) return static_cast<Qt::Key>(u.unicode());
  return Qt::Key_unknown;
}

// Types `text` one key at a time into the focused widget (or `w`).
inline void type(const QString& text, QWidget* w = nullptr) {
  for (QChar c : text) {
    QWidget* t = key_target(w);
    if (!t) return;
    QTest::sendKeyEvent(QTest::Click, t, key_of(c), QString(c), Qt::NoModifier);
  }
}

// One key (Enter, Tab, Esc, F-keys …) into the focused widget (or `w`).
inline void press(Qt::Key key, QWidget* w = nullptr, Qt::KeyboardModifiers m = Qt::NoModifier) {
  if (QWidget* t = key_target(w)) QTest::keyClick(t, key, m);
}

// Focus into `box`, then `text` typed: what the clerk does to fill a box.
inline bool type_into(QLineEdit* box, const QString& text) {
  if (!focus(box)) return false;
  type(text, box);
  return true;
}

}  // namespace qel::testkit
