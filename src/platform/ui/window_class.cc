/*
 * Shows a registered window class on request and keeps such classes in the procedure registry
 * under prefixed names. A modeless window goes through the context's WindowRegistry, made on first
 * use, and outlives the call; a modal one is owned by the call and freed at its end. The
 * plain-name procedure looks its class up at each call, so it may be registered before the class.
 */
#include "platform/ui/window_class.h"

#include <QApplication>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"

namespace qel::ui {

Value WindowClass::operator()(Context& cx, std::vector<Value>& args) const {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
  if (!modal) {
    if (!cx.windows) cx.windows = std::make_shared<WindowRegistry>();
    auto opened = cx.windows->open(name, [&]() -> QWidget* {
      QWidget* w = make(cx, args);
      if (w) w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  }
  std::unique_ptr<QWidget> w(make(cx, args));
  if (!w) return Value(false);
  // The unique_ptr owns a modal window, so closing must not delete it too.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  if (cx.windows) cx.windows->adopt(w.get());
  if (auto* win = qobject_cast<Window*>(w.get()))
    win->exec_modal();
  else if (auto* d = qobject_cast<QDialog*>(w.get()); d && !windowless())
    d->exec();
  return Value(true);
}

std::string class_entry(const std::string& name) {
  return "class:" + name;
}

void add_window_class(Registry& r, const std::string& name, WindowClass::Make make, bool modal) {
  r.add(class_entry(name), WindowClass{name, std::move(make), modal});
}

const WindowClass* find_window_class(const Registry& r, const std::string& name) {
  const Procedure* p = r.find(class_entry(name));
  // An entry holding some other callable gives nullptr here, as a missing one does.
  return p ? p->target<WindowClass>() : nullptr;
}

void add_window_procedure(Registry& r, const std::string& name) {
  r.add(name, [name](Context& cx, std::vector<Value>& args) {
    const WindowClass* c = find_window_class(cx.registry(), name);
    return c ? (*c)(cx, args) : Value(false);
  });
}

}  // namespace qel::ui
