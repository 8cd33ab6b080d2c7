// The printer control strings of character-mode printouts, by printer
// language `pri_prt`: "P" PCL with pitch scaling and orientation, "H" PCL
// without them, "E" ESC/P, "A" (and anything else) plain text without any
// control code. `pri_pag` is the PCL symbol-set text put into the pitch
// strings. The print routines write these strings into their lines.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::services {

// The names in the order they are set: scl1 scl0 land1 land0 nlq1 nlq0 n1
// n0 p5 p10 p12 p15 p20 und1 und0 wysuw.
using ControlStrings = std::vector<std::pair<std::string, std::string>>;

ControlStrings control_strings(std::string_view pri_prt, std::string_view pri_pag);

// PUBLIC every string above for the context's pri_prt and pri_pag.
void set_control_strings(Context& cx);

}  // namespace qel::shell::services
