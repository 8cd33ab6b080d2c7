// Registers the trade services of the exchange files, the costing, the
// fiscal receipts, the duplicates, the sales header cursor, the hot keys
// and the payments list by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::trade {

void register_services(Registry& r);

}  // namespace qel::trade
