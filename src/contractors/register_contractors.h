// Registers the contractors subsystem's procedures and window classes by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::contractors {

void register_contractors(Registry& r);
void register_card_pages(Registry& r);
void register_suite_pickers(Registry& r);

}  // namespace qel::contractors
