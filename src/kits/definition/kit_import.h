// The import of kit definitions from a folder holding ZESTAWY.DBF and
// ZLECENIA.DBF: every kit of the file found in the catalogue becomes a kit
// of type P and its rows in ZS are replaced by the file's.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::kits {

// The native folder of the typed text (trimmed, a "\" added when missing);
// empty when it does not hold both files.
std::filesystem::path import_folder(std::string_view typed);

// Imports the kit file of `folder` (import_folder's answer); false when it
// could not be read. Kits the catalogue does not hold are passed over.
bool import_kits(Context& cx, const std::filesystem::path& folder);

}  // namespace qel::kits
