// VAT totals per rate (count_vat): the line's net added to its rate's total,
// the rate's VAT recomputed on the whole total, the document totals refreshed.
#pragma once
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::trade {

// il quantity, cr net unit price, vt rate (24 .. 2, 0, -1 exempt, -2 not
// subject); tp "M" the stock set mm_*, anything else the sales set ff_*;
// without tp the stock set while DOK is open. Returns the line's VAT.
double count_vat(Context& cx, double il, double cr, double vt, std::optional<std::string> tp);

}  // namespace qel::trade
