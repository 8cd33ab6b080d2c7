// The procedures and windows of customer relations, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::crm {

void register_crm(Registry& r);

}  // namespace qel::crm
