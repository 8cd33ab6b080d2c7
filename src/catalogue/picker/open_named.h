// Windows of other parts of the program, opened by their registered name:
// the procedure of that name, else the window class of that name, else the
// notice blokada of an option not available yet (.F.).
#pragma once
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

Value open_named(Context& cx, const std::string& name, std::vector<Value> args = {});

}  // namespace qel::catalogue
