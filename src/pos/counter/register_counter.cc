#include "pos/counter/register_counter.h"

#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/fisk_dod_window.h"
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
  register_fisk_dod(r);
  r.add("fisk_dod", [](Context& cx, const Args&) {
    const Procedure* p = cx.registry().find(ui::class_entry("fisk_dod"));
    std::vector<Value> none;
    return p ? (*p)(cx, none) : Value(false);
  });
}

}  // namespace qel::pos
