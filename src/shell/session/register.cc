#include "shell/session/register.h"

#include "platform/core/registry.h"

namespace qel::shell::session {

void register_session(Registry& r) { (void)r; }

}  // namespace qel::shell::session
