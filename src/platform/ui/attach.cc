#include "platform/ui/attach.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/store/table.h"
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
  // Whenever the program waits for the user, an append still waiting for
  // its values goes out: another station must not wait on it meanwhile.
  static bool watching = false;
  if (!watching && QCoreApplication::instance()) {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock,
                       [] { store::write_waiting_appends(); });
      watching = true;
    }
  }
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
