// Registers the stock subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::stock {

void register_stock(Registry& r);
void register_stocktaking(Registry& r);
void register_import(Registry& r);

}  // namespace qel::stock
