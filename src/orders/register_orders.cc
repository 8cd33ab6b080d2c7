/*
 * Fills the registry with the order windows, through their own register functions, and with two
 * printing procedures that hand their arguments on, the second one falling back to "S" when it is
 * not given.
 */
#include "orders/register_orders.h"

#include "orders/acceptance.h"
#include "orders/order_tables.h"
#include "orders/orders_windows.h"
#include "orders/printout.h"
#include "orders/proposal_file.h"
#include "orders/zam_aut_window.h"
#include "platform/core/registry.h"

namespace qel::orders {

void register_orders(Registry& r) {
  register_zam_aut(r);
  register_order_windows(r);
  r.add("zam_d_druk", [](Context& cx, const Args& a) {
    return Value(print_order(cx, a.number(0), a.text(1, "S")));
  });
  r.add("zam_d_pdf", [](Context& cx, const Args& a) {
    return Value(print_order_pdf(cx, a.number(0), a.text(1, "S"), a.text(2)));
  });
}

}  // namespace qel::orders
