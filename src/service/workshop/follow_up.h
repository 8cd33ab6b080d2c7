// The follow-up task after the handover protocol of a warranty order: a
// telephone call planned in CRM for the employee who printed, due three
// days later at 09:00, describing the order on which ZLC stands.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

// Asked only for order types "G" and "C"; Yes appends the task. True when written.
bool offer_follow_up(Context& cx, const std::string& typ_zlec);
// Appends the task for the current ZLC record to CRM; false when it could not.
bool write_follow_up(Context& cx);

}  // namespace qel::service
