// The work sets of the archive: T_OBR, the lines of the shown entry, and the
// two layouts of ROB that the archive creates empty for the view it opens
// (the settlement's own is the trade's, shared with the deliveries).
#pragma once
#include "shell/lib/cursor_sets.h"
#include "trade/documents/settlement_rows.h"

namespace qel {
class Context;
}

namespace qel::archive {

// Each closes a set of the same name first and leaves the caller's area current.
bool make_t_obr(Context& cx);
// ROB for the document view.
bool make_rob_view(Context& cx);

using shell::lib::close_set;
using trade::make_rob_settlement;

}  // namespace qel::archive
