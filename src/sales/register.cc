/*
 * An empty register_sales: the registry passed in is left unchanged.
 */
#include "sales/register.h"

#include "platform/core/registry.h"

namespace qel::sales {

void register_sales(Registry& r) {
  (void)r;
}

}  // namespace qel::sales
