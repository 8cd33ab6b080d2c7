// Puts the procedures of this module into the registry under their own names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::shell::startup {

void register_startup(Registry& r);

}  // namespace qel::shell::startup
