#include "contractors/register.h"

#include "platform/core/registry.h"

namespace qel::contractors {

// The suite's contractor, employee and vehicle-sales customer pickers.
void register_suite_pickers(Registry&) {}

}  // namespace qel::contractors
