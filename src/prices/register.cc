/*
 * Defines a register_prices that takes the registry and registers nothing.
 */
#include "prices/register.h"

#include "platform/core/registry.h"

namespace qel::prices {

void register_prices(Registry& r) {
  (void)r;
}

}  // namespace qel::prices
