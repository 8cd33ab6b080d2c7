// The pickers of the stock window registered by name: the contract picker
// of one item (get_kone), the supplier's open order lines (get_twz), the
// production orders (get_zlec).
#pragma once
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

// K_TMP of get_kone for item `ind`; gives the item's book stock.
double build_contract_list(Context& cx, double ind);
// ZND of get_twz for supplier `ktr` (DKT, when open, gives "Na PZ jest").
void build_open_order_lines(Context& cx, double ktr);

void register_get_kone(Registry& r);
void register_get_twz(Registry& r);
// The production-order picker (registration/get_zlec.cc).
void register_get_zlec(Registry& r);

}  // namespace qel::stock
