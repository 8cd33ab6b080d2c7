// Puts every procedure and function of the data layer into the registry
// under its own name, so that the console and qelsh reach them
// (`? strzero(7, 2)`, `DO check_sys WITH 2`, `DO open_mag WITH 2`). They read
// their arguments by the rule of Args: missing ones, and ones of another
// kind, take the defaults of each procedure.
// Procedures that fill a caller's list (def_baza, def_bazy) take the name
// of an array variable as their last argument (default "strct", "bazy").
#pragma once

namespace qel {
class Registry;
}

namespace qel::data {

void register_data(Registry& r);

}  // namespace qel::data
