#include "stock/register.h"

#include "platform/core/registry.h"

namespace qel::stock {

void register_stock(Registry& r) {
  (void)r;
}

}  // namespace qel::stock
