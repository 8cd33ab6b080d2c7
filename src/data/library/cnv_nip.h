// The key form of a tax number (NIP) or of any identifier compared across
// tables: only digits and Latin letters kept, in their order and case, then
// left-aligned in exactly 14 characters (padded with blanks or cut).
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

inline constexpr size_t kNipKeyWidth = 14;

std::string cnv_nip(std::string_view text);

}  // namespace qel::data
