// Registers the trade engine's procedures by their names (get_fnum, upd_mg,
// count_vat, ...) so that the interpreter reaches them.
#pragma once

namespace qel {
class Registry;
}

namespace qel::trade {

void register_trade(Registry& r);

}  // namespace qel::trade
