// What the module entries share: the module windows belong to later
// subsystems, so they and the login are reached through the registry by
// name; a window's procedure opens it and keeps it under its handle in the
// window registry.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::shell::session {

// Runs the registered procedure `name`; false, with a notice that the part
// is not built yet, when nothing is registered under it, else the
// procedure's logical result (true for a procedure that gives none).
bool call_procedure(Context& cx, std::string_view name, std::vector<Value> args = {});

// When the window of `handle` is open: brings it to the front with the focus
// on its close button `bt_end`; false when it is not open.
bool focus_open_window(Context& cx, std::string_view handle);

// The login (`get_user`); true when somebody is logged in afterwards.
bool log_in(Context& cx);

// The first marker file M<n>.MEM (n 2..99) of the data folder sets mag_akt.
void preset_warehouse(Context& cx);

}  // namespace qel::shell::session
