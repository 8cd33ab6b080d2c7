// The work sets of the archive: T_OBR, the lines of the shown entry, and the
// two layouts of ROB that the archive creates empty for the view it opens.
#pragma once

namespace qel {
class Context;
}

namespace qel::archive {

// Each closes a set of the same name first and leaves the caller's area current.
bool make_t_obr(Context& cx);
// ROB for the document view.
bool make_rob_view(Context& cx);
// ROB for the settlement of a delivery received without invoice.
bool make_rob_settlement(Context& cx);
void close_set(Context& cx, const char* alias);

}  // namespace qel::archive
