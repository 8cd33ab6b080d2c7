// The procedures and windows of deliveries settled against their invoice.
#pragma once

namespace qel {
class Registry;
}

namespace qel::deliveries {

void register_deliveries(Registry& r);

}  // namespace qel::deliveries
