// The two captions the start-up gives the main frame: the first once the
// settings are read (ap_name and ap_ver in parentheses, then the firm's
// three header lines spaced 2, 5 and 1 blanks), the final one at its end
// ("SYSTEM EWIDENCJI OBROTU TOWAROWEGO (...) " and the lines one blank
// apart). The header lines are taken without surrounding blanks.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::startup {

std::string first_caption(const Context& cx);
std::string final_caption(const Context& cx);

}  // namespace qel::shell::startup
