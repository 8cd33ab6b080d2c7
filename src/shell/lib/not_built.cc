#include "shell/lib/not_built.h"

#include <string>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_class.h"

namespace qel::shell::lib {

Value run_or_tell(Context& cx, std::string_view name, std::vector<Value> args) {
  const std::string n(name);
  if (const Procedure* p = cx.registry().find(n)) return (*p)(cx, args);
  if (const ui::WindowClass* c = ui::find_window_class(cx.registry(), n)) return (*c)(cx, args);
  if (cx.dialogs)
    cx.dialogs->tell(
        "Ta część programu nie jest jeszcze dostępna w tej wersji (" + std::string(name) + ").",
        "Informacja", 0, ui::Icon::Information);
  return Value(false);
}

}  // namespace qel::shell::lib
