/*
 * Fills the registry by calling the register function of each group of price windows; a new group
 * needs its call here.
 */
#include "prices/register_prices.h"

#include "platform/core/registry.h"
#include "prices/price_group_windows.h"
#include "prices/price_list_window.h"
#include "prices/rate_windows.h"
#include "prices/price_small_windows.h"

namespace qel::prices {

void register_prices(Registry& r) {
  register_price_list_window(r);
  register_small_windows(r);
  register_rate_windows(r);
  register_group_windows(r);
}

}  // namespace qel::prices
