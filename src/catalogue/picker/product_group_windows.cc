/*
 * Registers both windows as classes and as procedures of the same names, which find the class
 * entry at each call and pass their arguments on, and adds the list builder as a procedure.
 */
#include "catalogue/picker/product_group_windows.h"

#include <vector>

#include "catalogue/picker/product_groups.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::catalogue {

void register_group_windows(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "def_grup",
                       [](Context& cx, A) -> QWidget* { return new DefGrupWindow(cx); });
  ui::add_window_class(r, "lista_zlp", [](Context& cx, A a) -> QWidget* {
    // A missing or non-numeric index becomes 0.
    return new ListaZlpWindow(cx, !a.empty() && a[0].is_number() ? a[0].number() : 0);
  });
  for (const char* name : {"def_grup", "lista_zlp"}) {
    r.add(name, [name](Context& cx, A a) {
      const Procedure* c = cx.registry().find(ui::class_entry(name));
      return c ? (*c)(cx, a) : Value(false);
    });
  }
  r.add("def_grup_lista", [](Context& cx, const Args& a) {
    const auto rows = build_group_list(cx, a.whole(0));
    // -1 means the list table could not be opened, while 0 is an empty list.
    return rows ? Value(*rows) : Value(-1);
  });
}

}  // namespace qel::catalogue
