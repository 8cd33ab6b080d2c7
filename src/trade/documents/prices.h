// Price determination (test_cena): what goods cost the current customer at a
// price level on a day. The stock card's price, replaced in turn by the
// currency price list at the day's rate, the customer's cost-plus rate or
// special price, and for levels 1-9 less the customer's discount group.
// Results are left in glob_cenar, glob_cenab, glob_cenas, glob_cenaz,
// glob_cenah and glob_cs.
//
// Locks: none; every table is read only.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// ind the goods, whose card the caller has made current in CN; tp the level
// ("D", "H", "1".."9", "Z", "R", "N"), or "B" (gross) / "M" (margin) at the
// level glob_cen; dt the day of the rates (empty: today). The price with the
// picture "9999999.99", or for "M" the margin as "  25.0%" (empty when the
// cost or the price is 0).
std::string test_cena(Context& cx, double ind, std::string_view tp, Date dt = {});

// x with VAT at rate v (a rate not above 0 adds nothing), to 2 decimals.
double gross(double x, double v);

// The discount group of a goods code uzup: the number that its characters
// 3-4 begin with, leading blanks skipped; 0 without a digit.
int discount_group(const std::string& uzup);

}  // namespace qel::trade
