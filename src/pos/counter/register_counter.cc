#include "pos/counter/register_counter.h"

#include "platform/core/registry.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/receipt_posting.h"

namespace qel::pos {

void register_counter(Registry& r) {
  r.add("lada", [](Context& cx, const Args&) { return Value(lada_open(cx)); });
  // Without its window the dialog closes as Esc would: nothing recorded.
  r.add("lada_rej", [](Context&, const Args&) { return Value(false); });
  // Without its window: the re-check of the opening, then closed as Esc.
  r.add("rej_par", [](Context& cx, const Args&) {
    PostingView v;
    return Value(rej_par_check(cx, v));
  });
}

}  // namespace qel::pos
