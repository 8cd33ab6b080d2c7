// The windows over one customer's terms and one document's prices, and their
// registration: gr_rab, ceny_spec (single, under csp_obj) and def_cen, each
// opened modal by its name.
#pragma once
#include "prices/customer_prices_window.h"
#include "prices/discount_groups_window.h"
#include "prices/sale_calc_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::prices {

void register_group_windows(Registry& r);

}  // namespace qel::prices
