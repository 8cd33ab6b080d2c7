#include "catalogue/picker/open_named.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"

namespace qel::catalogue {

Value open_named(Context& cx, const std::string& name, std::vector<Value> args) {
  if (const Procedure* p = cx.registry().find(name)) return (*p)(cx, args);
  if (const Procedure* c = cx.registry().find(ui::class_entry(name))) return (*c)(cx, args);
  // Not built yet: the system's own notice of an option not available.
  if (const Procedure* b = cx.registry().find("blokada")) {
    std::vector<Value> none;
    (*b)(cx, none);
    return Value(false);
  }
  return shell::lib::run_or_tell(cx, name, std::move(args));
}

}  // namespace qel::catalogue
