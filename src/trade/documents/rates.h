// Exchange rates (ask_krs): the average rate of a currency on a day from
// TAB_KUR, the latest earlier table when the day has none.
//
// Locks: none; the rate table is read only.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// Whether the trimmed text is part of the home-currency list "ZL|ZL|ZLP|PLN|ZŁ|zł".
bool is_home_currency(std::string_view wl);

// 1 for the home currency; else kurs_sr of the row of exactly wl (as passed,
// case-sensitive) on dt, or of its newest row before dt; 0 when none. An
// empty dt means today. Leaves TAB_KUR in its first order.
double ask_krs(Context& cx, const std::string& wl, Date dt = {});

}  // namespace qel::trade
