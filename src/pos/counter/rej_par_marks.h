// The marks of rej_par's last posting attempt. A refused posting marks its
// failing lines "E"; the window's re-check that follows sets every mark from
// the line's stan_po and would clear a line refused for its book stock, so
// the window keeps the refused lines and marks them again after each
// re-check: the receipt stays red, also at the next opening.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pos/counter/receipt_posting.h"

namespace qel::pos {

struct RefusedLine {
  uint32_t recno = 0;
  std::string sprzedawca, paragon;
  double indeks = 0;
};

// The waiting lines marked "E" now (after a posting attempt that did not post).
std::vector<RefusedLine> refused_lines(Context& cx);

// Marks those lines "E" again (the ones still waiting) and their receipts
// red in the view.
void keep_refused(Context& cx, const std::vector<RefusedLine>& lines, PostingView& v);

}  // namespace qel::pos
