/*
 * Finds and reads the transaction files of one kind in the import folder. import_folder works out
 * the path from the settings on each call, so a changed setting takes effect at the next listing
 * or reading. is_import_name is the common filter: import_files lists only names that pass it, and
 * read_import_bytes tests the name again before opening anything.
 */
#include "deliveries/import/import_folder.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

namespace fs = std::filesystem;

fs::path import_folder(const Context& cx) {
  const std::string pth = text::alltrim(trade::var_text(cx, "jux_pth", "..\\..\\win_jux\\dane"));
  return data::data_file(cx, pth);
}

bool is_import_name(const std::string& name, const std::string& kind) {
  // "P", six characters and "." make 8, so with kind "IAP" the name must have exactly 11
  // characters.
  if (name.size() != 8 + kind.size() || (name[0] != 'P' && name[0] != 'p') || name[7] != '.')
    return false;
  for (size_t i = 1; i < 7; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The test against 128 comes first, so letters outside ASCII are refused whatever the locale
    // says.
    if (!(c < 128 && std::isalnum(c))) return false;
  }
  return text::upper_ascii(name.substr(8)) == text::upper_ascii(kind);
}

std::vector<ImportFileEntry> import_files(const Context& cx, const std::string& kind) {
  std::vector<ImportFileEntry> out;
  std::error_code ec;
  // With the error code passed in, a folder that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(import_folder(cx), ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec) || !is_import_name(name, kind)) continue;
    ImportFileEntry f;
    f.nazwa = name;
    f.numer = name.substr(1, 6);
    f.rozmiar = e.file_size(ec);
    // Kept as the file system's time of day (UTC), in portable arithmetic.
    using namespace std::chrono;
    const auto t = file_clock::to_sys(e.last_write_time(ec));
    const auto day = floor<days>(t);
    const year_month_day ymd(day);
    const auto ms = duration_cast<milliseconds>(t - day).count();
    // When no valid date comes out, `changed` keeps its default and the file is listed all the
    // same.
    if (auto d =
            Date::from_ymd(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                           static_cast<int>(unsigned(ymd.day()))))
      f.changed = DateTime(*d, static_cast<int32_t>(ms));
    out.push_back(std::move(f));
  }
  return out;
}

std::optional<std::string> read_import_bytes(const Context& cx, const std::string& name,
                                             const std::string& kind) {
  // Tested before the path is built, because the name may come from elsewhere than the list.
  if (!is_import_name(name, kind)) return std::nullopt;
  std::ifstream in(import_folder(cx) / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  // An empty file gives an empty string; nullopt is kept for a wrong name or a file that won't
  // open.
  return all.str();
}

}  // namespace qel::deliveries
