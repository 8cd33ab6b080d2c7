#include "catalogue/register.h"

#include "platform/core/registry.h"

namespace qel::catalogue {

// A product's stock everywhere, its turnover, its stock history and the remote-stock settings.
void register_stock_views(Registry&) {}

}  // namespace qel::catalogue
