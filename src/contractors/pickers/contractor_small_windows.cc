/*
 * Registers the three small windows through one template, so that each name leads both to a window
 * class and to a procedure that shows the window modal and returns true once it has closed.
 */
#include "contractors/pickers/contractor_small_windows.h"

#include <memory>
#include <vector>

#include "contractors/records/kind.h"
#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"

namespace qel::contractors {

namespace {

// The procedure of a modal window: shown and waited for (without a display
// its opening runs and it closes as Esc would).
template <class Make>
void modal_procedure(Registry& r, const char* name, Make make) {
  using A = std::vector<Value>&;
  // The window is released from its unique_ptr here, so the one who asked for it takes it over;
  // the procedure below destroys its own on return.
  ui::add_window_class(r, name,
                       [make](Context& cx, A a) -> QWidget* { return make(cx, a).release(); });
  r.add(name, [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    auto w = make(cx, a);
    if (cx.windows) cx.windows->adopt(w.get());
    w->exec_modal();
    return Value(true);
  });
}

}  // namespace

void register_small_windows(Registry& r) {
  using A = std::vector<Value>&;
  modal_procedure(r, "get_stf", [](Context& cx, A a) {
    return std::make_unique<GetStfWindow>(cx, Args(a).number(0));
  });
  // Called without a kind, the import takes "O".
  modal_procedure(r, "imp_ktr", [](Context& cx, A a) {
    return std::make_unique<ImpKtrWindow>(cx, kind_of(Args(a).text(0, "O")));
  });
  modal_procedure(r, "par_cent",
                  [](Context& cx, A) { return std::make_unique<ParCentWindow>(cx); });
}

}  // namespace qel::contractors
