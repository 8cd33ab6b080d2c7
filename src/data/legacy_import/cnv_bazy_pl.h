// cnv_bazy_pl(src, trg): the Polish letters of the main database's name and
// text fields converted from one letter set to another (after the import of
// the older version: "L" or "M" to "W"), and the normalised tax numbers of
// customers and suppliers computed again. The seven tables are opened
// exclusively one after another in work area 1 as TMP; one that does not
// open is passed over. All databases are closed at the end.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

void cnv_bazy_pl(Context& cx, std::string_view src, std::string_view trg);

}  // namespace qel::data
