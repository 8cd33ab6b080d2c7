// The day file of logins: c:\tarmel\logs\<YYYYMMDD>.has on this
// workstation, a settings file holding one variable, day_has_login, the
// login last confirmed here today (never a password). Nothing happens
// unless the folder exists: the program never creates it, so an
// installation switches the pre-filled login on by making the folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::users {

// The mapped logs folder when it exists; empty otherwise.
std::filesystem::path logs_folder(const Context& cx);
// Today's file in `folder` (its spelling on disk when it exists).
std::filesystem::path day_file(Context& cx, const std::filesystem::path& folder);

// day_has_login of today's file, when there is one.
std::optional<std::string> read_day_login(Context& cx);
// Erases every *.has file of the folder, then writes today's file.
bool write_day_login(Context& cx, const std::string& login);
// Erases today's file.
void erase_day_file(Context& cx);

}  // namespace qel::shell::users
