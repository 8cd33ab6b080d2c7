// znajdz_zlec(tp): the current work orders picker (class get_zlcw) for "W",
// the main orders picker (class get_zlct) otherwise, captioned "Wskaż
// zlecenie ...", shown modally; afterwards the table is selected again in
// its first order. The choice is in glob_odb, glob_nazwa_1 and glob_data.
#pragma once
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::production {

void znajdz_zlec(Context& cx, const std::string& tp);

// znajdz_zlec and the classes get_zlct and get_zlcw.
void register_pickers(Registry& r);

}  // namespace qel::production
