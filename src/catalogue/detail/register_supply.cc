#include <vector>

#include "catalogue/detail/delivery_history_window.h"
#include "catalogue/detail/seasons_window.h"
#include "catalogue/detail/cen_spind_window.h"
#include "catalogue/detail/substitute_import_window.h"
#include "catalogue/register_catalogue.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::catalogue {

namespace {

double first_number(const std::vector<Value>& a) {
  return a.empty() ? 0 : a[0].number();
}

// The season comes as "1", "2" or "3"; a number is taken as well.
int season_of(const Value& v) {
  return v.is_number() ? season_number(std::to_string(static_cast<int>(v.number())))
                       : season_number(v.text());
}

// cen_spind is modal: DO cen_spind WITH index.
void register_special_prices(Registry& r) {
  ui::add_window_class(r, "cen_spind", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new SpecialPricesWindow(cx, first_number(a));
  });
  r.add("cen_spind", [](Context& cx, const Args& a) { return Value(cen_spind(cx, a.number(0))); });
}

// hst_dost is modal: DO hst_dost WITH index, CN on the product.
void register_delivery_history(Registry& r) {
  ui::add_window_class(r, "hst_dost", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new DeliveryHistoryWindow(cx, first_number(a));
  });
  r.add("hst_dost", [](Context& cx, const Args& a) { return Value(hst_dost(cx, a.number(0))); });
}

// zam_imp is modal: DO zam_imp.
void register_substitute_import(Registry& r) {
  ui::add_window_class(r, "zam_imp", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new SubstituteImportWindow(cx);
  });
  r.add("zam_imp", [](Context& cx, const Args&) { return Value(zam_imp(cx)); });
}

// sezon is modal: DO sezon WITH "n".
void register_seasons(Registry& r) {
  ui::add_window_class(r, "sezon", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const int n = a.empty() ? 0 : season_of(a[0]);
    return n ? new SeasonWindow(cx, n) : nullptr;
  });
  r.add("sezon", [](Context& cx, std::vector<Value>& a) {
    return Value(sezon(cx, a.empty() ? 0 : season_of(a[0])));
  });
}

}  // namespace

// Special prices, substitute import, delivery history and seasons of a product.
void register_supply(Registry& r) {
  register_special_prices(r);
  register_delivery_history(r);
  register_substitute_import(r);
  register_seasons(r);
}

}  // namespace qel::catalogue
