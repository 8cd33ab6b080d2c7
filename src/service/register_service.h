// The car-service co-operation's procedures and windows, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::service {

void register_service(Registry& r);

}  // namespace qel::service
