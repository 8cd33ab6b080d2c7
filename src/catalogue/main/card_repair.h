// The product card's repairs on the current warehouse's stock cards (MG):
// a deleted goods record or stock card shown again is undeleted, and the
// duplicate stock cards of one product that hold stock are folded into the
// kept card. "Zap" sets the available stock by hand. Each record is changed
// under its record lock; the last writer wins.
#pragma once

namespace qel {
class Context;
}

namespace qel::catalogue {

// Undeletes CN's current record when it is marked deleted.
void undelete_goods(Context& cx);

// The repair of the stock cards of goods `ind` in MG. True when at least one
// duplicate was folded in (the card then closes). MG is left on the kept card.
bool repair_stock_cards(Context& cx, double ind);

// "Zap": the kept card of `ind` gets stan_dp = value, and a duplicate card
// right after it in key order is deleted. False without a stock card.
bool set_available_stock(Context& cx, double ind, double value);

}  // namespace qel::catalogue
