// The pickers of the line entry registered by name: the contract picker of
// one item (get_kone), the supplier's open order lines (get_twz).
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

}  // namespace qel::stock
