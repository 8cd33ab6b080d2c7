// Registers the cash desk's procedures by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::pos {

void register_cashdesk(Registry& r);

}  // namespace qel::pos
