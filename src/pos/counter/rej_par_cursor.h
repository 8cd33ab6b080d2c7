// The receipt list of rej_par as the cursor OPAR, made again from every
// re-check: one row per waiting receipt, ordered by seller and receipt id
// (tag 1) and sought by receipt id alone (tag 2). The window's grid is a
// grid over the cursor, so a script over OPAR sees the rows the clerk sees.
#pragma once
#include <optional>

#include "pos/counter/receipt_posting.h"

namespace qel::pos {

inline constexpr const char* kReceiptCursor = "OPAR";

// Replaces OPAR by the receipts of `v`; the selected work area stays.
bool make_opar(Context& cx, const PostingView& v);

// The receipt OPAR stands on; nothing when it is not open or at its end.
std::optional<WaitingReceipt> opar_current(Context& cx);

}  // namespace qel::pos
