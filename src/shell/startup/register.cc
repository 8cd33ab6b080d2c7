#include "shell/startup/register.h"

#include "platform/core/registry.h"

namespace qel::shell::startup {

void register_startup(Registry& r) { (void)r; }

}  // namespace qel::shell::startup
