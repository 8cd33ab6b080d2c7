#include "catalogue/register.h"

#include "platform/core/registry.h"

namespace qel::catalogue {

// Special prices, substitute import, delivery history and seasons of a product.
void register_supply(Registry&) {}

}  // namespace qel::catalogue
