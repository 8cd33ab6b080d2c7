// A document's identity as the register, its lines and its heads key it:
// entry number in 6 characters, the date and the registration time as text.
#pragma once
#include <functional>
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

// Visits the goods lines of the identity (OBR tag 4; index 0 passed over),
// OBR standing on each, with the product's name and code from CN (blank
// when CN is not open or lacks the index). False when no line carries the
// identity; OBR's place is given back.
using GoodsLineFn =
    std::function<void(double ind, const std::string& nazwa, const std::string& kod)>;
bool each_goods_line(store::Session& s, double ne, Date dt, DateTime tm, const GoodsLineFn& fn);

}  // namespace qel::deliveries
