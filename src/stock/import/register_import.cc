#include "stock/register.h"

#include "platform/core/registry.h"

namespace qel::stock {

// Lines read from files and the buffer into a stock document.
void register_import(Registry&) {}

}  // namespace qel::stock
