#include "archive/exports/register_exports.h"

#include <memory>

#include "archive/exports/xml_opc.h"
#include "archive/exports/xml_opc_window.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::archive::exports {

void register_exports(Registry& r) {
  auto make = [](Context& cx, std::vector<Value>&) -> QWidget* {
    if (!may_edit_xml(cx)) return nullptr;
    return new XmlOpcWindow(cx);
  };
  ui::add_window_class(r, "xml_opc", make);
  r.add("xml_opc", [make](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    std::unique_ptr<QWidget> w(make(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(w != nullptr);
  });
}

}  // namespace qel::archive::exports
