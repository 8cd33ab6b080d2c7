// ROB as the settlement of a delivery received without invoice lays it out:
// the lines with their old and new prices, quantities and rates, made empty
// for the view that settles the delivery and for its prints.
#pragma once

namespace qel {
class Context;
}

namespace qel::trade {

// Closes a ROB open before and leaves the caller's area current.
bool make_rob_settlement(Context& cx);

}  // namespace qel::trade
