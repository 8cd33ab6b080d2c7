// The header variable sets of the document in entry: mm_* for stock
// documents, ff_* for sales documents, and the VAT-rate switches vtst_*.
#pragma once
#include <array>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::trade {

// The sixteen rate suffixes of the per-rate variables, in the system's order.
inline constexpr std::array<std::string_view, 16> kRateSuffixes = {
    "24", "23", "22", "19", "12", "9", "8", "7", "6", "5", "4", "3", "2", "0", "zw", "np"};
// The thirteen taxed rates (those with a VAT variable).
inline constexpr std::array<int, 13> kTaxedRates = {24, 23, 22, 19, 12, 9, 8, 7, 6, 5, 4, 3, 2};

// Every mm_* variable public with its start value.
void init_mag(Context& cx);
// Every ff_* variable of the set to its start value; the totals, per-rate
// and advance variables declared and zeroed.
void init_spr(Context& cx);
// The vtst_<rate> switches with their defaults, then VTST.MEM over them.
void init_vat(Context& cx);

}  // namespace qel::trade
