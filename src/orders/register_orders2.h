// The order services of the goods-issue notes, exports, imports and
// settings windows, registered by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::orders {

void register_orders2(Registry& r);

}  // namespace qel::orders
