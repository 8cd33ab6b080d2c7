// "When the field is left" for a plain line edit. The box's own end of
// editing comes on leaving only after a change; a form's reaction to
// leaving (a lookup run again, a field written, the focus moved on) must
// come on every leaving.
#pragma once
#include <QLineEdit>
#include <functional>

namespace qel::ui {

// Runs `fn` once per leaving of `box`: Enter in it, the focus going to
// another control of its window, changed or not, or an end of editing
// reported by code. Another window, a popup or
// a message box taking the focus for a while is no leaving; an Enter that
// also moves the focus on is one leaving. A value the box cannot hold yet
// (a part of a number or date) is not left. `fn` lives as long as `context`.
void on_left(QLineEdit* box, QObject* context, std::function<void()> fn);

}  // namespace qel::ui
