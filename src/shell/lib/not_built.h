// Menu items and buttons that lead to a part of the program not built yet:
// the user is told so in a notice, instead of the handler's end on an
// unknown procedure.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Runs the registered procedure `name` and gives its result, or else opens
// the window class of that name as its procedure would (window_class.h);
// when neither is registered, shows the notice and gives .F.
Value run_or_tell(Context& cx, std::string_view name, std::vector<Value> args = {});

}  // namespace qel::shell::lib
