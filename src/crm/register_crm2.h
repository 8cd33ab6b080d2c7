// Registers the vehicle-sales side's CRM windows and procedures: contact
// persons, and the dialogs that follow them.
#pragma once

namespace qel {
class Registry;
}

namespace qel::crm {

void register_crm2(Registry& r);

}  // namespace qel::crm
