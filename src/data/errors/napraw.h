// The table repair napraw(ops) for a damaged table (error 2091): `ops` is the
// error's message, naming the file between its first two apostrophes. After
// the user agrees, the table's readable records are copied to a repair copy
// beside it (NAME_nnnn, a name no earlier repair holds), the copy is checked
// to hold every record read, the table is emptied and packed, and refilled
// from the copy, and every tag of its index is built again (the tags the
// index names, or the catalogue's when the index is lost); the repair is
// done only when each tag then holds one key per record. The copy stays on
// disk, with the table's file modes. A table that cannot be opened
// exclusively (held elsewhere, or its header damaged), a copy that misses
// records or a refill that fails leaves the table's files byte for byte as
// they were, and the user is told why; a refilled table whose tags cannot
// all be built is not counted as repaired.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

void napraw(Context& cx, std::string_view ops);

// The text of `ops` between its first and second apostrophe ("" when none).
std::string quoted_file(std::string_view ops);

// The repair copy's name for `file` (a .DBF name): the name without its
// extension, "_" and four digits from the seconds since midnight; the next
// number when a copy of that name already exists (its table, memo or index
// file). The name is claimed by creating its table file, empty, exclusively,
// so that stations repairing at once never write one copy; the repair fills
// it or removes it. "" when every number is taken or no file can be made.
std::string repair_copy_name(Context& cx, const std::string& file);

}  // namespace qel::data
