// Puts the procedures of this module into the registry under their own names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::shell::users {

void register_users(Registry& r);

}  // namespace qel::shell::users
