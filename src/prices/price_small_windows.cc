/*
 * Gives five small windows a procedure each and a window class under the same name. One template
 * hands a single factory to both registrations, so either way of opening builds the window alike;
 * register_small_windows supplies the factories.
 */
#include "prices/price_small_windows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::prices {
namespace {

template <class W>
void modal_entry(Registry& r, const std::string& name,
                 std::function<QWidget*(Context&, std::vector<Value>&)> make) {
  ui::add_window_class(r, name, make);
  r.add(name, [name, make](Context& cx, std::vector<Value>& a) -> Value {
    // Without windows the answer is false and nothing is built; true says nothing of what the user
    // chose.
    if (!data::has_windows()) return Value(false);
    // The unique_ptr owns the window, which is destroyed when the procedure returns.
    std::unique_ptr<QWidget> w(make(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(true);
  });
}

}  // namespace

void register_small_windows(Registry& r) {
  using A = std::vector<Value>&;
  modal_entry<ListOptionsWindow>(
      r, "cen_zew_opc", [](Context& cx, A) -> QWidget* { return new ListOptionsWindow(cx); });
  modal_entry<PriceTypeWindow>(r, "get_cen", [](Context& cx, A a) -> QWidget* {
    Args args(a);
    // Arguments 0 and 1 are the position, 3 and 4 the customer codes; argument 2 is not read.
    return new PriceTypeWindow(cx, args.whole(0), args.whole(1), args.number(3), args.number(4));
  });
  modal_entry<VatChangeWindow>(r, "vat_zmien",
                               [](Context& cx, A) -> QWidget* { return new VatChangeWindow(cx); });
  modal_entry<VatShownWindow>(r, "vat_stw",
                              [](Context& cx, A) -> QWidget* { return new VatShownWindow(cx); });
  modal_entry<TariffWindow>(r, "get_tr",
                            [](Context& cx, A) -> QWidget* { return new TariffWindow(cx); });
}

}  // namespace qel::prices
