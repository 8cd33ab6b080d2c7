#include "shell/users/register.h"

#include "platform/core/registry.h"

namespace qel::shell::users {

void register_users(Registry& r) { (void)r; }

}  // namespace qel::shell::users
