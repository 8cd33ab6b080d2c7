#include "pos/counter/register_counter.h"

#include "platform/core/registry.h"
#include "pos/counter/counter_sale.h"

namespace qel::pos {

void register_counter(Registry& r) {
  r.add("lada", [](Context& cx, const Args&) { return Value(lada_open(cx)); });
  // Without its window the dialog closes as Esc would: nothing recorded.
  r.add("lada_rej", [](Context&, const Args&) { return Value(false); });
}

}  // namespace qel::pos
