#include "sales/register.h"

#include "platform/core/registry.h"

namespace qel::sales {

// Sales options, extra printouts, orders ready for sale and automatic invoices.
void register_options(Registry&) {}

}  // namespace qel::sales
