// Account numbers of the accounting side: 15 characters NNN-NNNN-NNNNNN (a
// synthetic account and two analytic levels, "-" at positions 4 and 9). A
// pattern has the same form with "?" for any character and may be given as
// its first 3 or first 8 characters.
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::lib {

inline constexpr size_t kAccountWidth = 15;

// The account in full form: "-" at positions 4 and 9, every other blank "0".
std::string fill_knt(std::string_view account);

// Whether the account matches the pattern (trailing blanks of the pattern do
// not count). In strict mode the account must also be exactly as deep as
// the pattern: no deeper than a 3- or 8-character pattern, and a full
// pattern wants both analytic levels filled.
bool test_zgod(std::string_view account, std::string_view pattern, bool strict = false);

}  // namespace qel::shell::lib
