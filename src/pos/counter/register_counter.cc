#include "pos/counter/register_counter.h"

#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/fisk_dod_window.h"
#include "pos/counter/lada_rej_window.h"
#include "pos/counter/lada_window.h"
#include "pos/counter/receipt_posting.h"
#include "pos/counter/rej_par_window.h"

namespace qel::pos {

void register_counter(Registry& r) {
  register_lada(r);
  register_lada_rej(r);
  // The dialog modally; without a display it closes as Esc: nothing recorded.
  r.add("lada_rej", [](Context& cx, const Args& a) {
    const Procedure* p = cx.registry().find(ui::class_entry("lada_rej"));
    std::vector<Value> args{Value(a.number(0))};
    return p ? (*p)(cx, args) : Value(false);
  });
  register_rej_par(r);
  // Without a display the window is not built: the re-check of its opening.
  r.add("rej_par", [](Context& cx, const Args&) {
    const Procedure* p = cx.registry().find(ui::class_entry("rej_par"));
    std::vector<Value> none;
    if (p && (*p)(cx, none).logical()) return Value(true);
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
