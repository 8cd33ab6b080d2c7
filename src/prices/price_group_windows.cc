/*
 * Registers three windows twice under one name: as a window class that hands back a new widget,
 * and as a function that opens the window modal and returns true once it closes, or false where
 * windows cannot be shown. gr_rab and def_cen go through run_modal, while ceny_spec points a
 * window already open under csp_obj at the new customer instead of opening a second one.
 */
#include "prices/price_group_windows.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"

namespace qel::prices {
namespace {

// The window lives on the stack for the length of the modal loop; true says it was shown, not what
// the user did in it.
template <class W, class... P>
Value run_modal(Context& cx, P&&... p) {
  if (!data::has_windows()) return Value(false);
  W w(cx, std::forward<P>(p)...);
  if (cx.windows) cx.windows->adopt(&w);
  w.exec_modal();
  return Value(true);
}

}  // namespace

void register_group_windows(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "gr_rab", [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new GroupsWindow(cx, args.text(0, "R"), args.number(1));
  });
  r.add("gr_rab", [](Context& cx, A a) -> Value {
    Args args(a);
    return run_modal<GroupsWindow>(cx, args.text(0, "R"), args.number(1));
  });
  ui::add_window_class(r, "ceny_spec", [](Context& cx, A a) -> QWidget* {
    return new SpecialWindow(cx, Args(a).number(0));
  });
  r.add("ceny_spec", [](Context& cx, A a) -> Value {
    if (cx.windows)
      if (auto* open = cx.windows->find_as<SpecialWindow>("csp_obj")) {
        open->ustaw_klienta(Args(a).number(0));
        return Value(true);
      }
    if (!data::has_windows()) return Value(false);
    // put() needs a registry, so one is made here; run_modal simply goes without.
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    SpecialWindow w(cx, Args(a).number(0));
    cx.windows->put("csp_obj", &w);
    w.exec_modal();
    return Value(true);
  });
  ui::add_window_class(r, "def_cen", [](Context& cx, A a) -> QWidget* {
    return new SaleCalcWindow(cx, Args(a).text(0, "N"));
  });
  r.add("def_cen", [](Context& cx, A a) -> Value {
    return run_modal<SaleCalcWindow>(cx, Args(a).text(0, "N"));
  });
}

}  // namespace qel::prices
