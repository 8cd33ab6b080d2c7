/*
 * Registers two rate windows, each as a window class and as a procedure that opens it modal, in
 * one loop where the name picks the window.
 */
#include "prices/rate_windows.h"

#include <memory>
#include <string>
#include <vector>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::prices {

void register_rate_windows(Registry& r) {
  using A = std::vector<Value>&;
  for (const char* name : {"tab_kur", "tab_nbp"}) {
    const bool nbp = std::string(name) == "tab_nbp";
    // nbp is captured by value because the factory outlives the loop pass; the return type is
    // written out because the branches return different pointer types.
    auto make = [nbp](Context& cx, A) -> QWidget* {
      if (nbp) return new NbpWindow(cx);
      return new RateWindow(cx);
    };
    ui::add_window_class(r, name, make);
    r.add(name, [make](Context& cx, A a) -> Value {
      if (!data::has_windows()) return Value(false);
      std::unique_ptr<QWidget> w(make(cx, a));
      if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
      return Value(true);
    });
  }
}

}  // namespace qel::prices
