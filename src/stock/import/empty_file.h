// A list file with nothing in it: no bytes, or only blanks, line ends and
// the end-of-file mark (a copy cut off before its first line, a file the
// supplier's program made but never wrote). It is refused as a damaged file
// is, so the clerk is told instead of reading a list of nothing.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/text/import_check.h"

namespace qel::stock {

// The damage "plik jest pusty" when `bytes` hold nothing.
std::optional<text::Damage> empty_list(std::string_view bytes);
// The same for a file read by another reader (a workbook, a table): only
// its size is looked at.
std::optional<text::Damage> empty_file(const std::filesystem::path& file);

}  // namespace qel::stock
