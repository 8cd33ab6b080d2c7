// Tables and the open container: detaching a table before it is replaced,
// releasing it from a container it claims, attaching it afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

// Clears the table's container link (opened with the header check off).
bool release_table(Context& cx, const std::filesystem::path& dbf);
// Takes the table out of the open container (when it is in it) and clears its link.
void detach_table(Context& cx, const std::string& name, const std::filesystem::path& dbf);
// Catalogues the table in the open container unless it is there already.
bool attach_table(Context& cx, const std::string& name, const std::filesystem::path& dbf);

}  // namespace qel::data
