/*
 * Makes zam_o and zam_d reachable in two ways: as window classes that build a new window on every
 * call, and as procedures that go through open_single, which raises the window already held under
 * the handle or opens one there.
 */
#include "orders/orders_windows.h"

#include <QApplication>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"

namespace qel::orders {

namespace {

template <class W>
bool open_single(Context& cx, const char* handle) {
  // Widgets need a QApplication; under a plain QCoreApplication, or none, the answer is false and
  // nothing is built.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  if (auto* open = cx.windows->find_as<W>(handle)) {
    open->button("bt_rez")->setFocus();
    open->bring_to_front();
    return true;
  }
  const auto opened = cx.windows->open(handle, [&]() -> QWidget* {
    auto* w = new W(cx);
    // No pointer is kept here, so the window frees itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return opened.window != nullptr;
}

}  // namespace

void register_order_windows(Registry& r) {
  ui::add_window_class(
      r, "zam_o", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamOWindow(cx); },
      false);
  ui::add_window_class(
      r, "zam_d", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamDWindow(cx); },
      false);
  r.add("zam_o",
        [](Context& cx, const Args&) { return Value(open_single<ZamOWindow>(cx, "zamo_obj")); });
  r.add("zam_d",
        [](Context& cx, const Args&) { return Value(open_single<ZamDWindow>(cx, "zamd_obj")); });
}

}  // namespace qel::orders
