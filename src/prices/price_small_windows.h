// The small windows of the prices subsystem, built in code, and their
// registration: cen_zew_opc, get_cen, vat_zmien, vat_stw and get_tr, each
// opened modal by its name.
#pragma once
#include "prices/list_options_window.h"
#include "prices/price_type_window.h"
#include "prices/tariff_window.h"
#include "prices/vat_change_window.h"
#include "prices/vat_shown_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::prices {

void register_small_windows(Registry& r);

}  // namespace qel::prices
