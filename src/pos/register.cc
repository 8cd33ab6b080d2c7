/*
 * Supplies a register_pos with an empty body that leaves the registry unchanged.
 */
#include "pos/register.h"

#include "platform/core/registry.h"

namespace qel::pos {

void register_pos(Registry& r) {
  (void)r;
}

}  // namespace qel::pos
