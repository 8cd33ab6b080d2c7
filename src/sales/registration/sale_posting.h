// The sale posting of the registration dialog (p_rej_qel): an FV or FR of
// the station's line file numbered, entered in the register, posted line by
// line to stock, its header written, its fiscal receipt printed; and the
// production of short P kits before it (p_rej_zest). It reads the dialog's
// fields and the caller's hand-over values as variables of their names.
//
// Locks: the posting is one DocumentPosting (trade/posting/posting_journal.h): the
// warehouse's stock cards, batches, turnover and register are held from the
// stock check to the station's mark, so no other station's posting changes
// a stock between the check and the posting; the counter row under its
// record lock (get_fnum), the header appended under FAKT's file lock, the
// customer card changed under its record lock. Every change is journaled:
// a failed step or a killed process leaves nothing of the document, its
// lines still on the station. The fiscal receipt is printed once the
// document is posted whole. With no station file open nothing is posted.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::sales {

// The fiscal row text of a line: "0-" for rate 0, the index in eight
// places, a blank and the name, trimmed, dotted to 40 characters.
std::string fiscal_row_text(double ind, const std::string& name, double rate);

// Whether the document goes to the fiscal printer (the settings, the kind,
// the payer's tax number, VIP.TXT).
bool goes_to_fiscal(Context& cx, const std::string& kind, bool payer_has_nip, bool vip);

void p_rej_zest(Context& cx, Date dat, DateTime tm, const std::string& ref);
void p_rej_qel(Context& cx);

}  // namespace qel::sales
