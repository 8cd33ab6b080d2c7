/*
 * Provides a register_orders that leaves the registry passed in unchanged.
 */
#include "orders/register.h"

#include "platform/core/registry.h"

namespace qel::orders {

void register_orders(Registry& r) {
  (void)r;
}

}  // namespace qel::orders
