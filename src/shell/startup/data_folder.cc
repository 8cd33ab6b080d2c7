#include "shell/startup/data_folder.h"

#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::startup {

namespace {

bool windows_style(std::string_view folder) {
  return folder.find('\\') != std::string_view::npos || (folder.size() >= 2 && folder[1] == ':');
}

}  // namespace

std::string read_win_qel(Context& cx, const std::filesystem::path& folder) {
  vars::VarStore& v = *cx.vars;
  if (!v.exists("sys_dir")) v.declare("sys_dir", Value(""));
  const std::filesystem::path file = settings::file_in(folder, kWinQelFile);
  std::error_code ec;
  if (!file.empty() && std::filesystem::is_regular_file(file, ec))
    v.restore(file, vars::Restore::Additive);
  return text::alltrim(v.get("sys_dir").text());
}

bool write_win_qel(Context& cx, const std::filesystem::path& folder) {
  std::filesystem::path file = settings::file_in(folder, kWinQelFile);
  if (file.empty()) return false;
  if (!takes_files(folder)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę zapisać pliku " + std::string(kWinQelFile) + " w folderze " +
                           folder.string() +
                           ": folder nie pozwala na zapis. Wybrany folder danych nie zostanie "
                           "zapamiętany.",
                       "Folder startowy");
    return false;
  }
  return cx.vars->save(file, vars::Selection::list({"sys_dir"}));
}

bool takes_files(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  // A name of its own, so that stations trying the same folder never meet.
  const std::filesystem::path probe =
      folder / ("~qel" + std::to_string(std::random_device{}()) + ".tmp");
  const bool made = static_cast<bool>(std::ofstream(probe, std::ios::binary));
  std::filesystem::remove(probe, ec);
  return made;
}

std::string data_folder_problem(const std::filesystem::path& folder, std::string_view shown) {
  const std::string name = text::alltrim(shown);
  if (folder.empty())
    return "Folder " + name + " nie jest dostępny na tym komputerze. Wskaż inny folder danych.";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec))
    return "Nie mogę utworzyć foldera danych " + name + ". Wskaż inny folder danych.";
  if (!takes_files(folder))
    return "W folderze " + name + " nie mogę zapisywać plików. Wskaż inny folder danych.";
  return {};
}

std::filesystem::path data_folder_of(Context& cx, std::string_view sys_dir,
                                     const std::filesystem::path& start) {
  const std::string t = text::alltrim(sys_dir);
  if (t.empty()) return {};
  if (!windows_style(t)) {
    std::filesystem::path p(t);
    return (p.is_relative() ? start / p : p).lexically_normal();
  }
  // Relative Windows paths start at the data folder in native_folder; here
  // the start folder stands in for it.
  const std::filesystem::path keep = cx.data_dir();
  cx.set_data_dir(start);
  std::filesystem::path p = settings::native_folder(cx, t);
  cx.set_data_dir(keep);
  return p;
}

std::string without_trailing_separator(std::string folder) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/') && folder.size() > 1)
    folder.pop_back();
  return folder;
}

std::string join_folder(std::string_view folder, std::string_view name) {
  const char sep = windows_style(folder) ? '\\' : '/';
  std::string out(folder);
  if (out.empty() || out.back() != sep) out += sep;
  return out + std::string(name);
}

}  // namespace qel::shell::startup
