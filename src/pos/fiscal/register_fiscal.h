// Registers the fiscal protocols by their names: fisk_fak, fisk_hd.
#pragma once

namespace qel {
class Registry;
}

namespace qel::pos {

void register_fiscal(Registry& r);

}  // namespace qel::pos
