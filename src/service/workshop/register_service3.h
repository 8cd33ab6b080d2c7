// The workshop windows of the car-service side, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::service {

void register_service3(Registry& r);

}  // namespace qel::service
