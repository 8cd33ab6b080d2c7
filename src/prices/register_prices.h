// Registers the prices subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::prices {

void register_prices(Registry& r);

}  // namespace qel::prices
