// What a read list row does to the cards: the goods card it lacks, made as
// every station makes one, and the reservation of its quantity.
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

// stan_dp of the current MG card moved by `delta`: the change's own record
// lock reads the card again before the sum is made, so two stations
// reserving one card add up. Nothing at the table's end.
void move_available(store::Session& s, double delta);

}  // namespace qel::stock
