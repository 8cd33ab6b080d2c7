// Folders of the settings files. Settings and the sibling systems write them
// the Windows way ("..\..\win_yop\dane", "c:\"); here they become native
// paths: relative ones start at the data folder, a drive letter x: stands for
// the folder the installation maps it to (variable `qel_drive_x`), and a
// drive nobody mapped, or a network share, is a folder that holds nothing.
#pragma once
#include <filesystem>
#include <string_view>

#include "shell/settings/group.h"

namespace qel::shell::settings {

// The variable holding the native folder of drive letter `drive`.
std::string drive_variable(char drive);

// The native folder of `windows_path`; empty when it leads nowhere.
std::filesystem::path native_folder(const Context& cx, std::string_view windows_path);

// The folder `f` stands for now; empty when it leads nowhere.
std::filesystem::path folder_path(const Context& cx, Folder f);

// `file` in `folder`, matched without regard to letter case; empty when folder is.
std::filesystem::path file_in(const std::filesystem::path& folder, std::string_view file);

}  // namespace qel::shell::settings
