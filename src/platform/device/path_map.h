// Windows paths of the settings and of the data ("c:\tarmel\lista.csv",
// "\\serwer\dane\MAG_01", "MAG_01\QEL_01.DBC") turned into native paths:
// a small table maps drive letters and shares to folders of this machine,
// relative paths start in the base folder (the data folder), "\" becomes
// "/". A path that starts with "/" is native already and stays as it is.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace qel::device {

class PathMap {
 public:
  // Folder for drive `letter` (either case).
  void map_drive(char letter, std::filesystem::path folder);
  // Folder for a share, written "\\server\share" (either case).
  void map_share(std::string_view unc, std::filesystem::path folder);
  // Where relative paths start; empty keeps them relative.
  void set_base(std::filesystem::path folder) { base_ = std::move(folder); }
  const std::filesystem::path& base() const { return base_; }
  // The drive a path such as "\tarmel" (no drive, from the root) lies on.
  void set_current_drive(char letter);

  // The native spelling; nullopt, with error 202 reported, for a drive or
  // share that has no folder in the table.
  std::optional<std::filesystem::path> to_native(std::string_view path, ErrorSink& errors) const;
  // to_native, then the real spelling of every existing component
  // (see case_path.h): "MAG_01\QEL_01.DBC" → <base>/mag_01/qel_01.dbc.
  std::optional<std::filesystem::path> resolve(std::string_view path, ErrorSink& errors) const;

 private:
  std::optional<std::filesystem::path> drive_folder(char letter) const;

  std::map<char, std::filesystem::path> drives_;         // key: upper-case letter
  std::map<std::string, std::filesystem::path> shares_;  // key: "//server/share", lower case
  std::filesystem::path base_;
  char current_drive_ = 'C';
};

}  // namespace qel::device
