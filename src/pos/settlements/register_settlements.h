/*
 * Declares the settlements registration; a forward declaration of Registry suffices for a
 * reference.
 */
#pragma once

namespace qel {
class Registry;
}

namespace qel::pos {

void register_settlements(Registry& r);

}  // namespace qel::pos
