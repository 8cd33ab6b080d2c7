// The break file STOP.<system code> of the technical-break watcher. It lies
// in the data folder or, failing that, in the root of the current drive; its
// first two characters are the minutes of the break (" 5", "20") or the end
// marker "-1", and whatever follows them is left alone. Instances share the
// file without locks: a write replaces only those two characters and goes
// to disk at once.
#pragma once
#include <filesystem>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::session {

// What a reading gives when the file could not be opened.
inline constexpr int kUnread = 9999;

// The root of the current drive: the folder the installation maps the data
// folder's drive letter to ("c" when the data folder names none); empty
// when that drive is not mapped.
std::filesystem::path drive_root(const Context& cx);

// The break file for `code`: the data folder's first, else the drive
// root's; empty when neither exists.
std::filesystem::path find_stop_file(const Context& cx, std::string_view code);

// The minutes announced: the first two characters read as a number (blanks
// skipped, a sign allowed, 0 without digits) for a file of 1 to 126 bytes,
// else 0; kUnread when the file cannot be opened.
int read_stop_minutes(const std::filesystem::path& file);

// Overwrites the first two characters with `two` and forces them to disk;
// false when the file cannot be opened for writing.
bool write_stop_minutes(const std::filesystem::path& file, std::string_view two);

// `n` right-aligned in two characters, as the watcher writes it.
std::string minutes_text(int n);

}  // namespace qel::shell::session
