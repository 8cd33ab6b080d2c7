// The work cursors the prices windows' lists show: made once with their
// fields, emptied for each filling, closed with the window.
#pragma once
#include <string>

#include "platform/core/context.h"
#include "platform/store/field.h"

namespace qel::prices {

store::FieldDef fd(const std::string& name, char type, int len, int dec = 0);
// Makes the cursor `alias` of fields `f` when it is not open, and empties it.
void fresh_cursor(Context& cx, const char* alias, const store::Structure& f);
void close_alias(Context& cx, const char* alias);

}  // namespace qel::prices
