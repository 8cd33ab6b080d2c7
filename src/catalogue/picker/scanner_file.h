// The scanner hand-off file bc_last.txt that an outside scanner program
// writes into c:\tarmel\bar_code: one scan as text. The picker reads it once
// a second while it is active, keeps the characters from code 32 up and
// erases the file, whatever it held.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kScannerFolder = "c:\\tarmel\\bar_code";
inline constexpr const char* kScannerFile = "bc_last.txt";
inline constexpr size_t kScanMaxLength = 19;

// The scan of 1 to 19 characters, or nullopt (no file, an empty or too long
// scan, or a file that cannot be read or erased: it is then left for the
// next tick, so one scan is never searched twice). `folder_missing` is set
// when neither the file nor its folder exists.
std::optional<std::string> read_scan(Context& cx, const std::filesystem::path& folder,
                                     bool& folder_missing);

}  // namespace qel::catalogue
