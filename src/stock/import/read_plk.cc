#include "stock/import/read_plk.h"

#include "platform/core/registry.h"

namespace qel::stock {

void register_read_plk(Registry&) {}

}  // namespace qel::stock
