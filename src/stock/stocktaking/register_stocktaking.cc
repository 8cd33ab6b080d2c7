#include "stock/register.h"

#include "platform/core/registry.h"

namespace qel::stock {

// Stocktaking: the count, its registration, printouts and the quick count of one item.
void register_stocktaking(Registry&) {}

}  // namespace qel::stock
