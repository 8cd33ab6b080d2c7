/*
 * Takes one scan out of the hand-off file: the bytes are read, the file is erased, and only then
 * is the text filtered, decoded and measured.
 */
#include "catalogue/picker/scanner_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/text/codepage.h"
#include "shell/settings/folder_settings.h"

namespace qel::catalogue {

std::optional<std::string> read_scan(Context&, const std::filesystem::path& folder,
                                     bool& folder_missing) {
  folder_missing = false;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    folder_missing = true;
    return std::nullopt;
  }
  const std::filesystem::path file = shell::settings::file_in(folder, kScannerFile);
  if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the erase, because Windows does not normally remove a file that is still open.
  in.close();
  if (!std::filesystem::remove(file, ec)) return std::nullopt;
  std::string kept;
  // The cast matters: where char is signed, Win1250 letters above 127 would be negative and
  // dropped with the line ends.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 32) kept += c;
  const std::string scan = text::to_utf8(kept, text::CodePage::Win1250);
  const size_t n = text::length(scan);
  if (n < 1 || n > kScanMaxLength) return std::nullopt;
  return scan;
}

}  // namespace qel::catalogue
