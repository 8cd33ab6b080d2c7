// Kit assembly at sale (prod_zest): the units of a produced kit that a sale
// lacks are assembled on the spot by an internal issue RW of the components
// and an internal receipt PW of the kit at the components' cost, registered
// two and one second before the sale.
//
// Locks: a DocumentPosting (its locks and journal) is held across the whole
// assembly, so no other station posts the same goods in between, and a
// failed step undoes all of it (inside a sale: the sale); inside it
// get_fnum holds its NUM_PAR row and open_entry the register's file lock
// while each entry is numbered and appended, and each entry's totals are
// written under its record lock. All are waited for (about 5 s); a posting
// lock that cannot be had stops the assembly before anything is written.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// ind the kit, il the kits to assemble, dat the sale's document date, tm its
// registration time, dok its number text. Nothing when il <= 0 or the kit
// has no stock card in the current warehouse (mag_akt).
void prod_zest(Context& cx, double ind, double il, Date dat, DateTime tm, const std::string& dok);

}  // namespace qel::trade
