// The print cursor DOK_DR that the invoice-style layouts walk, and the VAT
// footer printed below its lines: built alike by the sales invoice, its
// extra printouts and the order issue notes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/store/field.h"
#include "shell/lib/vat_footer.h"

namespace qel {
class Context;
}

namespace qel::trade {

inline constexpr const char* kPrintCursor = "DOK_DR";

// The order of the printed lines that position 3 of std_param asks for
// ("1" code, "2" place and code, "3" name, "4" index); `otherwise` for any
// other value (nullptr: the lines stay as entered).
const char* print_line_key(Context& cx, const char* otherwise);

// The order of a stock document's printed lines that position `pos` of
// std_param asks for ("1" code, "2" place and code, "3" name, otherwise the
// index).
const char* stock_line_key(Context& cx, int pos);

// Opens DOK_DR afresh with `fields` (one open before is closed) and copies
// into it the rows of `from` that `keep` passes (every row when empty),
// each field of the cursor that `from` has; then orders it by `key` (none
// when null) and goes to its top. The current area stays. False when the
// cursor cannot be made.
bool fill_print_cursor(Context& cx, const std::string& from, const store::Structure& fields,
                       const std::function<bool()>& keep, const char* key);

// Closes DOK_DR when it is open.
void close_print_cursor(Context& cx);

// Writes vat_tr (rate, net, VAT), vat_tr_lp and vat_tr_typ from the lines
// and fills the footer. Mode 'N' computes the VAT from the net sums (the
// lines' own VAT is not read); 'S' sums the VAT they give.
void set_vat_footer(Context& cx, const std::vector<shell::lib::VatLine>& lines, char mode);

}  // namespace qel::trade
