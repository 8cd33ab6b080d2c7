// A producer code replaced by a newer one (def_zam_pr), as the price-list
// import meets it: the old goods point at the new code and hand their
// minimum and maximum stock over, the pair joins the substitutes, and goods
// that pointed at the old code point at the new one.
//
// Locks: none of its own; each card is changed in one replace, which the
// store locks while it writes.
#pragma once
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// kod_o replaced by kod_p (upper case, compared padded to 20 characters);
// nothing for an empty kod_o. CN keeps its order and record. Returns 0.
double def_zam_pr(Context& cx, const std::string& kod_o, const std::string& kod_p);

}  // namespace qel::trade
