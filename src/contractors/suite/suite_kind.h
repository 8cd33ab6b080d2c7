// The three files the suite's pickers list: customers (letter "O", alias
// ODB), suppliers ("D", DST) and staff (any other letter, PRAC). The kind
// is fixed when a picker opens; every step works on that kind's table.
#pragma once
#include <string_view>

namespace qel::contractors::suite {

enum class SuiteKind { Customers, Suppliers, Staff };

// A kind letter ("O", "D", "P" …, any case) or the alias of the file
// ("ODB", "DST", "PRAC").
SuiteKind suite_kind(std::string_view letter_or_alias);
const char* suite_alias(SuiteKind k);
const char* suite_letter(SuiteKind k);
inline bool is_staff(SuiteKind k) {
  return k == SuiteKind::Staff;
}

}  // namespace qel::contractors::suite
