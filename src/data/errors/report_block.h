// The block of lines that ends several of the handler's messages and names
// the program and the error: a line break, 25 dashes, the date and time,
// application name, version and version date, 25 dashes, then number,
// description, failing statement, its line number and the procedure: the
// system's own procedure name, or the statement's command where the failure
// was reported by a platform layer under its code name.
#pragma once
#include <string>

#include "platform/core/error.h"

namespace qel {
class Context;
}

namespace qel::data {

std::string report_block(Context& cx, const ErrorEvent& ev);

}  // namespace qel::data
