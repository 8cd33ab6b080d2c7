// The firm header of window captions, from the installation's header lines.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Three blanks, line_adr1, three blanks, line_adr2, two blanks, line_adr3 (each trimmed).
std::string firm_header(const Context& cx);

}  // namespace qel::shell::lib
