// The global error handler P_ErrHandle: installed into the context's error
// hook before any other work, it receives every failure of the store and the
// platform and reacts by number as the reaction table says (reactions.h):
// silence, a flag, a message, a repeat of the failing statement, a table
// repair that ends the program, or the fatal end. Apart from these last
// cases the operation that failed returns failure and its procedure goes on.
// A repair asked for inside a statement of this layer (run_statement) runs
// once that statement has returned, since the failing command still holds
// the damaged table while it reports. A read-only file can be given up from
// its message (Retry runs the statement again, Cancel goes on).
#pragma once
#include "platform/core/error.h"

namespace qel {
class Context;
}

namespace qel::data {

// Declares the run-state variables and makes P_ErrHandle the context's handler.
void install_error_handler(Context& cx);

// One failure. Retry asks the failing statement to run again (a read-only
// file the user wants to try again); everything else gives Continue.
ErrorAction P_ErrHandle(Context& cx, const ErrorEvent& ev);

// The fatal end: the box with the error and its report block, the handler
// switched off, the end of the program (the end hook closes what is open).
void fatal_end(Context& cx, const ErrorEvent& ev);

}  // namespace qel::data
