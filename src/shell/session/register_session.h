// Puts the procedures of this module into the registry under their own names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::shell::session {

void register_session(Registry& r);

}  // namespace qel::shell::session
