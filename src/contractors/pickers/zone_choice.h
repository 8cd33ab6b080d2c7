// The zone dictionary get_stf as its callers use it: the zone shown goes in
// through a variable tmp_stf private to the call, and what the dictionary
// left there comes back (the chosen zone, or the one passed in).
#pragma once

namespace qel {
class Context;
}

namespace qel::contractors {

double choose_zone(Context& cx, double shown);

}  // namespace qel::contractors
