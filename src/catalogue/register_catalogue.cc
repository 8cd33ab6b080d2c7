/*
 * Registers the whole catalogue by calling its five parts' registration functions in turn.
 */
#include "catalogue/register_catalogue.h"

#include "platform/core/registry.h"

namespace qel::catalogue {

void register_catalogue(Registry& r) {
  register_main(r);
  register_picker(r);
  register_detail(r);
  register_stock_views(r);
  register_supply(r);
}

}  // namespace qel::catalogue
