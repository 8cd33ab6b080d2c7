// Puts the procedures of the table opening, the sibling databases, the
// price-list row posting, the warehouse windows, the console and the import
// of the older version into the registry under their own names, so that the
// console and qelsh reach them (`DO open_all`, `DO open_mag WITH 2`). It
// also gives check_sys its registered has_og, def_mags and imp_dat.
// Arguments arrive as the platform passes them; missing ones take each
// procedure's defaults (a missing logical is .F.).
#pragma once

namespace qel {
class Registry;
}

namespace qel::data {

void register_open(Registry& r);

}  // namespace qel::data
