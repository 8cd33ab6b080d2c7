// The link between the start folder and the data folder: WIN_QEL.MEM
// ("WIN_" and the system code) in the folder the program is started in
// holds `sys_dir`. A data folder written the Windows way ("c:\dane",
// "..\dane") is found through the installation's drive folders; a relative
// one starts at the start folder.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::startup {

inline constexpr std::string_view kWinQelFile = "WIN_QEL.MEM";

// Reads `sys_dir` from WIN_QEL.MEM in `folder` when the file is there; the
// value read ("" when none).
std::string read_win_qel(Context& cx, const std::filesystem::path& folder);
// Writes `sys_dir` alone into WIN_QEL.MEM in `folder`. A folder that takes
// no files is not tried: the user is told so, with the folder's name.
bool write_win_qel(Context& cx, const std::filesystem::path& folder);

// The native folder `sys_dir` names; empty when it leads nowhere.
std::filesystem::path data_folder_of(Context& cx, std::string_view sys_dir,
                                     const std::filesystem::path& start);

// Whether files can be made in `folder` (one is made there and removed).
bool takes_files(const std::filesystem::path& folder);
// What keeps `folder`, the native folder of `shown` (the folder as the user
// wrote it), from holding the data, as the user is told; "" when nothing
// does. A missing folder is created first.
std::string data_folder_problem(const std::filesystem::path& folder, std::string_view shown);
inline constexpr std::string_view kDataFolderTitle = "Folder danych";

// `folder` with one trailing separator removed (the dialog's folder text).
std::string without_trailing_separator(std::string folder);
// `folder` and `name` joined with the separator the folder is written with.
std::string join_folder(std::string_view folder, std::string_view name);

}  // namespace qel::shell::startup
