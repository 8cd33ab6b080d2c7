// The production procedures and windows, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::production {

void register_production(Registry& r);

}  // namespace qel::production
