#include "shell/lib/not_built.h"

#include <string>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"

namespace qel::shell::lib {

Value run_or_tell(Context& cx, std::string_view name, std::vector<Value> args) {
  if (const Procedure* p = cx.registry().find(std::string(name))) return (*p)(cx, args);
  if (cx.dialogs)
    cx.dialogs->tell(
        "Ta część programu nie jest jeszcze dostępna w tej wersji (" + std::string(name) + ").",
        "Informacja", 0, ui::Icon::Information);
  return Value(false);
}

}  // namespace qel::shell::lib
