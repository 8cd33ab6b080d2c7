// The kits' procedures and windows, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::kits {

void register_kits(Registry& r);

}  // namespace qel::kits
