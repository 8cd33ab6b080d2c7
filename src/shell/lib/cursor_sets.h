// The work sets a procedure makes for a view or a print: cursors created
// empty from field lines ("NAME,T,W,D") under a fixed alias.
#pragma once
#include <span>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Closes the set of that alias when it is open.
void close_set(Context& cx, const char* alias);

// A set of the alias made anew in a free area (one of the same name closed
// first); the caller's area stays current. False on a bad line or when the
// cursor cannot be made.
bool make_set(Context& cx, const char* alias, std::span<const char* const> lines);

}  // namespace qel::shell::lib
