// The two order windows, zam_o and zam_d, and their registration: each
// opens modeless and single under its handle (zamo_obj, zamd_obj).
#pragma once
#include "orders/zam_d_window.h"
#include "orders/zam_o_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::orders {

void register_order_windows(Registry& r);

}  // namespace qel::orders
