// The two contractor files: customers (kind "O", alias ODB) and suppliers
// (kind "D", alias DST). Every action works on the file of its own kind, so
// that a browser of one kind and a picker of the other never touch each
// other's file.
#pragma once
#include <string>
#include <string_view>

namespace qel::contractors {

enum class Kind { Customers, Suppliers };

// "D" (any case) gives suppliers, anything else customers.
Kind kind_of(std::string_view letter);
const char* alias_of(Kind k);
const char* letter_of(Kind k);
// The other file's alias (a supplier made from a customer).
inline const char* other_alias(Kind k) {
  return alias_of(k == Kind::Customers ? Kind::Suppliers : Kind::Customers);
}

}  // namespace qel::contractors
