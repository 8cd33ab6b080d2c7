#include <string>
#include <vector>

#include "catalogue/main/card_currency.h"
#include "catalogue/main/card_view.h"
#include "catalogue/main/catalogue_search.h"
#include "catalogue/main/warehouses.h"
#include "catalogue/register.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"

namespace qel::catalogue {

namespace {

// The headless entry points: each runs over the open tables.
void register_routines(Registry& r) {
  r.add("p_seek", [](Context& cx, const Args& a) { return Value(p_seek(cx, a.text(0)).found); });
  r.add("pole_mag", [](Context& cx, const Args& a) { return Value(pole_mag(cx, a.whole(0))); });
  r.add("pole_ref", [](Context& cx, const Args&) { return Value(!pole_ref(cx).merged); });
  r.add("licz_mr", [](Context& cx, const Args& a) { return Value(licz_mr(cx, a.text(0, "ZL"))); });
}

}  // namespace

void register_main(Registry& r) {
  register_routines(r);
}

}  // namespace qel::catalogue
