// A goods issue (FZ) registered as a WZ issue (pole_rej_wz): its header in
// WYD and one open position in WYP per line, holding as reservation what
// the lines took from the available stock; no stock moves.
//
// Locks: the entry number is computed and the header appended under WYD's
// file lock; the WZ counter row under its record lock (get_fnum).
#pragma once

namespace qel {
class Context;
}

namespace qel::sales {

void pole_rej_wz(Context& cx);

}  // namespace qel::sales
