// Registers the catalogue subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::catalogue {

void register_catalogue(Registry& r);
void register_main(Registry& r);
void register_picker(Registry& r);
void register_detail(Registry& r);
void register_stock_views(Registry& r);
void register_supply(Registry& r);

}  // namespace qel::catalogue
