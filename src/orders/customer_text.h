// The description of a customer shown beside its code: name lines 1 and 2,
// a line break, lines 3 and 4, a line break, "NIP: " and the tax number.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

// Empty when no customer (ODB) has the code.
std::string customer_description(Context& cx, double kod);

}  // namespace qel::orders
