/*
 * Registers the sales option windows, the extra printout and the order lists by name. For each
 * name modal_window adds a window class, which builds the window, and a procedure, which finds
 * that class and runs it, so callers need just the name.
 */
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "sales/options/ask_zgot_window.h"
#include "sales/options/fakt_aut_window.h"
#include "sales/options/m_spr_drk_window.h"
#include "sales/options/opc_nuf_window.h"
#include "sales/register_sales.h"
#include "sales/station/fields.h"

namespace qel::sales {

namespace {

// A modal window by its name: the class, and the procedure that opens it.
template <class Make>
void modal_window(Registry& r, const std::string& name, Make make) {
  ui::add_window_class(r, name, [make](Context& cx, std::vector<Value>& args) -> QWidget* {
    // The fields are declared before the window is built, so its constructor can already use them.
    declare_fields(cx);
    return make(cx, args);
  });
  r.add(name, [name](Context& cx, std::vector<Value>& args) {
    // The class is looked up at the call, in the registry of the calling context; with none found
    // the result is false.
    const ui::WindowClass* c = ui::find_window_class(cx.registry(), name);
    return c ? (*c)(cx, args) : Value(false);
  });
}

void register_options_windows(Registry& r) {
  modal_window(r, "opc_nuf", [](Context& cx, std::vector<Value>&) { return new OpcNufWindow(cx); });
  modal_window(r, "opc_nuf1",
               [](Context& cx, std::vector<Value>&) { return new OpcNuf1Window(cx); });
  modal_window(r, "opc_nkn", [](Context& cx, std::vector<Value>&) { return new OpcNknWindow(cx); });
}

void register_order_lists(Registry& r) {
  modal_window(r, "ask_zgot",
               [](Context& cx, std::vector<Value>&) { return new AskZgotWindow(cx); });
  modal_window(r, "fakt_aut", [](Context& cx, std::vector<Value>&) -> QWidget* {
    // When allowed says no, a null pointer is returned and no window is built.
    if (!FaktAutWindow::allowed(cx)) return nullptr;
    return new FaktAutWindow(cx);
  });
}

void register_prints(Registry& r) {
  modal_window(r, "m_spr_drk",
               [](Context& cx, std::vector<Value>&) { return new MSprDrkWindow(cx); });
}

}  // namespace

// Sales options, extra printouts, orders ready for sale and automatic invoices.
void register_options(Registry& r) {
  register_options_windows(r);
  register_prints(r);
  register_order_lists(r);
}

}  // namespace qel::sales
