// What the main window does to the catalogue CN besides searching: the
// deletion of an item (right click, administrators only), the substring
// search "Szukaj", the supplier filter "Dostawca" laid on the shared CN, and
// the search log written when the search field is left.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

// Whether any warehouse's stock card of goods `ind` holds stock, value or
// available stock.
bool stock_anywhere(Context& cx, double ind);

// Deletes CN's current item after the question (and, for users without
// "C", the confirmation code when its stock card exists). Refused with a
// message while a stock card of any warehouse holds stock. True when deleted.
bool delete_item(Context& cx);

// The substring search: from the top when `restart`, else after the current
// item; CN on the first item whose name, codes, index and info lines hold
// `text` (upper case). True when found.
bool substring_search(Context& cx, const std::string& text, bool restart);

// The supplier filter: on for the supplier of CN's item (its code given
// back, glob_dostawca set), or off (0).
double supplier_filter_on(Context& cx);
void supplier_filter_off(Context& cx);

// The search-log record of a search text left in the search field: written
// when the text is in the main supplier price list; `found` whether the
// incremental search found it. True when a record was written.
bool log_search(Context& cx, const std::string& text, bool found);

}  // namespace qel::catalogue
