// Files of the data folder as the system names them: relative to the data
// folder, written with "\" and found without regard to letter case.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// The variable that holds the folder a drive letter of the settings stands for.
std::string drive_variable(char drive);
// The native path of `name` (an existing file in whatever letter case it has,
// else the name as written); a name on a drive ("c:\import") is found in that
// drive's folder.
std::filesystem::path data_file(const Context& cx, std::string_view name);
bool data_file_exists(const Context& cx, std::string_view name);

}  // namespace qel::data
