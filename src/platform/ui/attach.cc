#include "platform/ui/attach.h"

#include "platform/ui/qt_clock.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/window_registry.h"

namespace qel::ui {

void attach_qt(Context& cx) {
  cx.set_clock(std::make_shared<QtClock>());
  cx.windows = std::make_shared<WindowRegistry>();
  attach_objects(cx);
  cx.dialogs = std::make_shared<QtDialogs>(cx);
}

ScriptedDialogs& attach_scripted(Context& cx) {
  cx.windows = std::make_shared<WindowRegistry>();
  attach_objects(cx);
  auto d = std::make_shared<ScriptedDialogs>(cx);
  ScriptedDialogs& ref = *d;
  cx.dialogs = std::move(d);
  return ref;
}

}  // namespace qel::ui
