#include "pos/counter/register_counter.h"

#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/fiscal_events.h"
#include "pos/counter/lada_rej_dialog.h"
#include "pos/counter/receipt_posting.h"

namespace qel::pos {

void register_counter(Registry& r) {
  r.add("lada", [](Context& cx, const Args&) { return Value(lada_open(cx)); });
  register_lada_rej(r);
  // The dialog modally; without a display it closes as Esc: nothing recorded.
  r.add("lada_rej", [](Context& cx, const Args& a) {
    const Procedure* p = cx.registry().find(ui::class_entry("lada_rej"));
    std::vector<Value> args{Value(a.number(0))};
    return p ? (*p)(cx, args) : Value(false);
  });
  // Without its window: the re-check of the opening, then closed as Esc.
  r.add("rej_par", [](Context& cx, const Args&) {
    PostingView v;
    return Value(rej_par_check(cx, v));
  });
  // Without its window: the start values and the data check, then closed.
  r.add("fisk_dod", [](Context& cx, const Args&) {
    FiskDod f = fisk_dod_start(cx);
    pole_licz(cx, f);
    return Value(false);
  });
}

}  // namespace qel::pos
