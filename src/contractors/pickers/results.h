// The picker's results: the public glob_* variables written from the
// current record of the window's file when the user picks (Enter, "OK", a
// double click), never on "Rezygnacja" or Esc. With no contractor current
// every code is 0 and every text empty.
#pragma once
#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

void write_results(Context& cx, Kind k);
// All four name lines of the current record are blank (also with none current).
bool names_empty(Context& cx, Kind k);

}  // namespace qel::contractors
