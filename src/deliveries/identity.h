// A document's identity as the register, its lines and its heads key it:
// entry number in 6 characters, the date and the registration time as text.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel::store {
class Session;
}

namespace qel::deliveries {

std::string identity_key(double ne, Date dt, DateTime tm);
// The purchase head's key: the warehouse in 2 characters first.
std::string head_key(int mg, double ne, Date dt, DateTime tm);
// Whether the current record of `alias` carries the identity.
bool has_identity(store::Session& s, const char* alias, double ne, Date dt, DateTime tm);
// Seeks the register entry (REJ tag 2) or the purchase head (DOST tag 4).
bool seek_entry(store::Session& s, double ne, Date dt, DateTime tm);
bool seek_head(store::Session& s, int mg, double ne, Date dt, DateTime tm);

}  // namespace qel::deliveries
