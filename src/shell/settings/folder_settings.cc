#include "shell/settings/folder_settings.h"

#include <cctype>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::shell::settings {

namespace {

std::string text_var(const Context& cx, std::string_view name) {
  return cx.vars ? text::alltrim(cx.vars->get(name).text()) : std::string();
}

}  // namespace

std::string drive_variable(char drive) {
  return data::drive_variable(drive);
}

std::filesystem::path native_folder(const Context& cx, std::string_view windows_path) {
  std::string p = text::alltrim(windows_path);
  if (p.empty()) return {};
  for (char& c : p)
    if (c == '\\') c = '/';
  std::filesystem::path out;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    const std::string root = text_var(cx, drive_variable(p[0]));
    if (root.empty()) return {};
    out = std::filesystem::path(root) / p.substr(2).erase(0, p.substr(2).find_first_not_of('/'));
  } else if (p.rfind("//", 0) == 0) {
    return {};  // a network share: only a mapped drive reaches one
  } else {
    out = std::filesystem::path(p);
    if (out.is_relative()) out = cx.data_dir() / out;
  }
  return store::find_case_insensitive(out.lexically_normal());
}

std::filesystem::path folder_path(const Context& cx, Folder f) {
  switch (f) {
    case Folder::Data:
      return cx.data_dir();
    case Folder::Warehouse1:
      return store::find_case_insensitive(cx.data_dir() / "mag_01");
    case Folder::User:
      return native_folder(cx, text_var(cx, "has_folder"));
    case Folder::CarService:
      return native_folder(cx, text_var(cx, "ser_pth"));
    case Folder::VehicleSales:
      return native_folder(cx, text_var(cx, "ser_pth_yop"));
    case Folder::VehicleSalesFixed:
      return native_folder(cx, "..\\..\\win_yop\\dane");
    case Folder::Start:
      return native_folder(cx, text_var(cx, "cur_dir"));
  }
  return {};
}

std::filesystem::path file_in(const std::filesystem::path& folder, std::string_view file) {
  if (folder.empty()) return {};
  return store::find_case_insensitive(folder / std::string(file));
}

}  // namespace qel::shell::settings
