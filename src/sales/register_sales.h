// Registers the sales subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::sales {

void register_sales(Registry& r);
void register_options(Registry& r);

}  // namespace qel::sales
