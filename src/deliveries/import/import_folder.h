// The transaction files waiting in the import folder jux_pth (a path of
// the settings, taken from the data folder when relative): "P", six letters
// or digits, "." and the kind, the name's letter case aside. Nothing else
// in the folder is ever opened as an import file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportFileEntry {
  std::string nazwa;  // as it stands in the folder
  std::string numer;  // the six characters after "P"
  uint64_t rozmiar = 0;
  DateTime changed;
};

std::filesystem::path import_folder(const Context& cx);
// Whether `name` is "P" + six letters or digits + "." + kind, case aside.
bool is_import_name(const std::string& name, const std::string& kind);
std::vector<ImportFileEntry> import_files(const Context& cx, const std::string& kind);
// The bytes of a listed file of the folder; nullopt when the name is not one.
std::optional<std::string> read_import_bytes(const Context& cx, const std::string& name,
                                             const std::string& kind);

}  // namespace qel::deliveries
