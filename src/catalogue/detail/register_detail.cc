/*
 * Registers pok_mag and def_opak under two roles each: a window class whose factory creates the
 * window, and a procedure that runs it modally and returns its result.
 */
#include <vector>

#include "catalogue/detail/packaging_window.h"
#include "catalogue/detail/stock_list_window.h"
#include "catalogue/register_catalogue.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::catalogue {

namespace {

// pok_mag is modal: DO pok_mag, the class for CREATEOBJECT("pok_mag").
void register_stock_list(Registry& r) {
  ui::add_window_class(r, "pok_mag", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Both arguments are optional: without them the window gets 1 and an empty text. A fractional
    // number is cut, so 2.9 becomes 2.
    const int mag = a.empty() ? 1 : static_cast<int>(a[0].number());
    return new StockListWindow(cx, mag, a.size() > 1 ? a[1].text() : std::string());
  });
  r.add("pok_mag",
        [](Context& cx, const Args& a) { return Value(pok_mag(cx, a.whole(0), a.text(1))); });
}

// def_opak is modal: DO def_opak WITH index.
void register_packaging(Registry& r) {
  ui::add_window_class(r, "def_opak", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Without an argument the window is created for index 0.
    return new PackagingWindow(cx, a.empty() ? 0 : a[0].number());
  });
  r.add("def_opak", [](Context& cx, const Args& a) { return Value(def_opak(cx, a.number(0))); });
}

}  // namespace

void register_detail(Registry& r) {
  register_stock_list(r);
  register_packaging(r);
}

}  // namespace qel::catalogue
