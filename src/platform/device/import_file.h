// A file of an import folder read whole for its check before anything of it
// is written. A file that is a link (or a path) leading out of the folder,
// or no regular file, is refused without being read, renamed or followed;
// otherwise its bytes are read and checked line by line (import_check.h).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/text/import_check.h"

namespace qel::device {

struct ImportFile {
  std::string bytes;
  std::optional<text::Damage> damage;  // set: refuse the file whole
  bool ok() const { return !damage; }
};

// nullopt when `file` stays inside `folder` (a link within it is followed);
// else the damage that says why it is not taken.
std::optional<text::Damage> outside_folder(const std::filesystem::path& folder,
                                           const std::filesystem::path& file);

// The folder check, then the bytes and their line check.
ImportFile read_import_file(const std::filesystem::path& folder, const std::filesystem::path& file,
                            const text::LineRules& rules);

}  // namespace qel::device
