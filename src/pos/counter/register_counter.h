// The counter sale's procedures by their names: lada, lada_rej.
#pragma once

namespace qel {
class Registry;
}

namespace qel::pos {

void register_counter(Registry& r);

}  // namespace qel::pos
