// Registers the pos subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::pos {

void register_pos(Registry& r);

}  // namespace qel::pos
