// The editing of a correction in the document view: who may start one, the
// rows of ROB turned into correction rows of a storno ("S") or a price
// correction ("K"), and the edits of those rows. Only ROB changes; nothing
// is stored before the registration.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// "Storno - zwrot" ("S") or "Korekta cenowa" ("K"): false when refused or
// declined; else the mode is on and the rows are prepared.
bool start_correction(Context& cx, DocumentView& v, const std::string& mode);
// The earlier corrections of the shown entry, one line each ("" when none).
std::string earlier_corrections(Context& cx, const DocumentView& v);
// The mode switch run whenever pole_kor is set by program.
void switch_mode(Context& cx, DocumentView& v);

// "popraw" with the new side's fields, on the current row.
void popraw(Context& cx, DocumentView& v, double n_ilosc, double n_cenar, double n_cenat,
            double n_vat);
// "usuń pozycję": the current row leaves the correction.
void remove_row(Context& cx, DocumentView& v);
// A double click in mode S.
void toggle_mark(Context& cx, DocumentView& v);
// "usuń wszyst.": false when not confirmed.
bool remove_unchanged(Context& cx, DocumentView& v);
// "Rabat (%)" left with `percent`; `rate` the header's exchange rate.
bool discount(Context& cx, DocumentView& v, double percent, double rate);

}  // namespace qel::archive
