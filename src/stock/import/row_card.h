// The goods card a read list row lacks, made as every station makes one.
#pragma once
#include <functional>

#include "trade/trade_env.h"

namespace qel::stock {

// `look_again` runs under CN's lock (another station may have made the card
// meanwhile) and gives its index; else a card is made under the next free
// index with `f`. 0 when the lock or a free index could not be had; `made`
// tells whether the card is new. The current work area stays the caller's.
double card_for_row(Context& cx, const std::function<double()>& look_again, const trade::Fields& f,
                    bool& made);

}  // namespace qel::stock
