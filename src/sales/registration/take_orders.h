// Open order positions ("ZM", ZMP_O) or goods-issue positions ("WZ", WYP)
// of the customer taken into the document (pole_zam): chosen in pok_zam
// over the cursor ROBZ, each becoming a line that remembers its position;
// the reservation the position held moves onto the line.
//
// Locks: each position's reservation is lowered under its record lock; any
// more stock than it held is taken under the card's lock (zdejm_stan_dp).
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

void pole_zam(Context& cx, const std::string& kind);

}  // namespace qel::sales
