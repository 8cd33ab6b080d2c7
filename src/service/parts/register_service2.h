// Registration of the parts lists, deposits, receivables, loyalty and
// request windows of the car-service co-operation.
#pragma once

namespace qel {
class Registry;
}

namespace qel::service {

void register_service2(Registry& r);

}  // namespace qel::service
