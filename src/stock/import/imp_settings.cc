/*
 * Keeps the imp_* settings of the import windows and matches the files of their list with the
 * names on disk. load_imp and save_imp work on the same two places, the shared group and the
 * warehouse copy. listed_name makes the text that a list row holds, and listed_file goes back from
 * that text to the real file.
 */
#include "stock/import/imp_settings.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/files.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

std::filesystem::path imp_local_file(Context& cx, int warehouse) {
  return data::data_file(cx, "MAG_" + two(warehouse) + "\\IMP.MEM");
}

bool load_imp(Context& cx, int warehouse) {
  std::error_code ec;
  // The shared group is read first; in the other order its values would replace those of the
  // warehouse.
  shell::settings::read_group(cx, shell::settings::groups::kImp);
  const std::filesystem::path local = imp_local_file(cx, warehouse);
  if (!std::filesystem::exists(local, ec)) return false;
  cx.vars->restore(local, vars::Restore::Additive);
  return true;
}

bool save_imp(Context& cx, int warehouse, bool local) {
  std::error_code ec;
  const std::filesystem::path copy = imp_local_file(cx, warehouse);
  if (local) {
    std::filesystem::create_directories(copy.parent_path(), ec);
    return cx.vars->save(copy, vars::Selection::like("imp_*"));
  }
  // A copy left behind would be laid over the newly shared settings at the next load_imp.
  std::filesystem::remove(copy, ec);
  return cx.vars->save(data::data_file(cx, "IMP.MEM"), vars::Selection::like("imp_*"));
}

bool settings_edit_pressed(Context& cx, bool& editing, std::string& caption, bool& ch_lok_visible) {
  const std::string rights = trade::var_text(cx, "has_status");
  // Without right A or D the press changes nothing and nothing is to be saved.
  if (rights.find('A') == std::string::npos && rights.find('D') == std::string::npos) return false;
  editing = !editing;
  caption = editing ? "zapisz" : "zmień";
  ch_lok_visible = editing;
  return !editing;
}

namespace {

bool is_utf8(std::string_view s) {
  // decode gives the replacement character for bad bytes, but a name may also hold that character
  // itself; its own three bytes EF BF BD tell the two cases apart.
  for (size_t at = 0, next = 0; at < s.size(); at = next)
    if (text::utf8::decode(s, next) == text::utf8::kReplacement &&
        s.substr(at, next - at) != "\xEF\xBF\xBD")
      return false;
  return true;
}

}  // namespace

std::string listed_name(const std::filesystem::path& file_name) {
  const std::string bytes = file_name.string();
  return is_utf8(bytes) ? bytes : text::to_utf8(bytes, text::CodePage::Win1250);
}

std::filesystem::path listed_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return file;
  const std::string want = text::lower(file.filename().string());
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path(), ec))
    if (text::lower(listed_name(e.path().filename())) == want) return e.path();
  // With no match the path goes back unchanged, and the caller's own test of the file decides.
  return file;
}

void list_file(store::Session& s, const std::filesystem::directory_entry& e,
               const std::string& name) {
  std::error_code ec;
  // The file clock may count from another epoch than the system clock, so the file's age is
  // carried over: changed 60 seconds ago on one is now minus 60 seconds on the other.
  const auto when = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      e.last_write_time(ec) - std::filesystem::file_time_type::clock::now() +
      std::chrono::system_clock::now());
  const std::time_t tt = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char hms[16];
  std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  s.append_blank("IMPN");
  s.replace("IMPN",
            {{"nazwa", Value(name)},
             {"rozmiar", Value(static_cast<double>(e.file_size(ec)), 0)},
             {"data",
              Value(Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(Date()))},
             {"godzina", Value(std::string(hms))}});
}

}  // namespace qel::stock
