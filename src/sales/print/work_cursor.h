// A cursor of the printouts and lists built afresh from field lines in the
// catalogue's one-line form ("NAZWA,C,50"); one left open under the alias is
// closed first. The caller's current area is kept.
#pragma once
#include <initializer_list>
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

bool work_cursor(Context& cx, const std::string& alias, std::initializer_list<const char*> fields);
void close_cursor(Context& cx, const std::string& alias);

}  // namespace qel::sales
