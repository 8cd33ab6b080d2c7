// Registers the legacy library's window classes under class:<name>, the
// names through which the procedures of the other layers show them.
#pragma once

namespace qel {
class Registry;
}

namespace qel::legacy {

void register_legacy(Registry& r);

}  // namespace qel::legacy
