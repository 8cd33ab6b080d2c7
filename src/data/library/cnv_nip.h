// The key form of a tax number (NIP) or of any identifier compared across
// tables: only digits and Latin letters kept, in their order and case, then
// left-aligned in exactly 14 characters (padded with blanks or cut).
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Registry;
}

namespace qel::data {

inline constexpr size_t kNipKeyWidth = 14;

std::string cnv_nip(std::string_view text);

// Registers the functions that index keys call (cnv_nip), so that tags built
// on them can be computed.
void register_key_functions(Registry& r);

}  // namespace qel::data
