// Substitute chains: the register ZAMIEN links a producer code to codes that
// may replace it, and a substitute may have substitutes of its own. The two
// walks put every code reachable from a given one into the caller's work
// table, depth first; a code already listed is not followed again, so a
// cycle ends. Goods data come from CENNIK through the aliases CNZ (walks)
// and CN (pok_zn): first tag the index, second the producer code in capitals.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

inline constexpr int kPickerDepth = 10;    // get_in_z, level counter glob_level
inline constexpr int kClosureDepth = 100;  // dod_zam, level counter glob_lp

// get_in_z(code): appends to ZMN_TMP every code reachable from `code` that
// it does not list yet, with its goods data (name "---", the register's
// supplier, index 0 and record 0 when CENNIK has no such code) and its level
// glob_level. Register codes are matched exactly as written.
void get_in_z(Context& cx, std::string_view code);

// dod_zam(code): appends `code` and every code reachable from it to ZMN with
// its goods index and name, skipping codes listed already; codes compared in
// capitals. False when the depth limit stops it. CNZ keeps its record.
bool dod_zam(Context& cx, std::string_view code);

// pok_zn(index, code): the goods name of the index (when not 0), else of the
// producer code; "" when neither is there. CN keeps its record; the caller's
// work area is selected again.
std::string pok_zn(Context& cx, double index, std::string_view code);

}  // namespace qel::shell::lib
