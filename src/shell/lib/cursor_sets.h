// The work sets a procedure makes for a view or a print: cursors created
// empty, from field lines ("NAME,T,W,D") or a structure, under a fixed alias.
#pragma once
#include <span>

#include "platform/store/field.h"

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
bool make_set(Context& cx, const char* alias, const store::Structure& fields);

}  // namespace qel::shell::lib
