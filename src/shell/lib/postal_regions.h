// Regions (voivodeships) of Polish postal codes: 157 patterns of six
// characters, "*" for any character, grouped by region so that no code
// matches patterns of two regions. fill_kod publishes them as the public
// table ko_po (pattern, region) and ask_kod reads that table.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

inline constexpr int kPostalPatterns = 157;

// DIMENSION ko_po(157, 2): pattern and region name (Polish letters) per row.
void fill_kod(Context& cx);

// The region of a postal code in plain letters ("dolnoslaskie"); "" for an
// empty code, one without "-" as third character or with a blank, and for a
// code no pattern matches. Reads ko_po, filling it first when missing.
std::string ask_kod(Context& cx, std::string_view code);

}  // namespace qel::shell::lib
