// Registers the orders subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::orders {

void register_orders(Registry& r);

}  // namespace qel::orders
