#include "shell/startup/data_folder.h"

#include <system_error>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folders.h"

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
  return cx.vars->save(file, vars::Selection::list({"sys_dir"}));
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
