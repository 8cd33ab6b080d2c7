#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "sales/options/m_spr_drk_window.h"
#include "sales/register.h"
#include "sales/station/fields.h"

namespace qel::sales {

namespace {

// A modal window by its name: the class, and the procedure that opens it.
template <class Make>
void modal_window(Registry& r, const std::string& name, Make make) {
  ui::add_window_class(r, name, [make](Context& cx, std::vector<Value>& args) -> QWidget* {
    declare_fields(cx);
    return make(cx, args);
  });
  r.add(name, [name](Context& cx, std::vector<Value>& args) {
    const ui::WindowClass* c = ui::find_window_class(cx.registry(), name);
    return c ? (*c)(cx, args) : Value(false);
  });
}

void register_prints(Registry& r) {
  modal_window(r, "m_spr_drk",
               [](Context& cx, std::vector<Value>&) { return new MSprDrkWindow(cx); });
}

}  // namespace

// Sales options, extra printouts, orders ready for sale and automatic invoices.
void register_options(Registry& r) {
  register_prints(r);
}

}  // namespace qel::sales
