// Puts the window kit into a context: the program's Qt clock, dialogs and
// window registry, or, for tests, a window registry and a scripted dialog
// service on the context's own (test) clock. Both make the windows
// reachable as objects of the language (window_objects.h).
#pragma once
#include "platform/core/context.h"

namespace qel::ui {

class ScriptedDialogs;

void attach_qt(Context& cx);
ScriptedDialogs& attach_scripted(Context& cx);

}  // namespace qel::ui
