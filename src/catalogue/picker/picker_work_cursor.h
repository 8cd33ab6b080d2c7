// Work cursors of the catalogue's windows: made from field lines
// ("NAME,TYPE,LEN[,DEC]") with their tags, replacing a cursor of the same
// alias, and left at the first tag; the caller's work area stays selected.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/store/field.h"
#include "platform/store/session.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

store::Structure structure_of(std::initializer_list<const char*> lines);

bool make_cursor(Context& cx, const std::string& alias, const store::Structure& fields,
                 std::initializer_list<std::pair<const char*, const char*>> tags = {});
void close_alias(Context& cx, const std::string& alias);

}  // namespace qel::catalogue
