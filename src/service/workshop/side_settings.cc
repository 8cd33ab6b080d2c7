/*
 * Restores variables from a settings file in the data folder and saves those matching a name
 * pattern; defaults declared beforehand stay wherever the file brings no value.
 */
#include "service/workshop/side_settings.h"

#include <filesystem>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"

namespace qel::service {

void declare_if_missing(Context& cx, const std::string& name, Value v) {
  if (!cx.vars->exists(name)) cx.vars->declare(name, std::move(v));
}

bool read_side_group(Context& cx, std::string_view file) {
  const std::filesystem::path p = shell::settings::file_in(cx.data_dir(), file);
  std::error_code ec;
  // The error code overload reports a failed check as false instead of throwing.
  if (p.empty() || !std::filesystem::is_regular_file(p, ec)) return false;
  return cx.vars->restore(p, vars::Restore::Additive);
}

bool write_side_group(Context& cx, std::string_view file, std::string_view pattern) {
  std::filesystem::path p = shell::settings::file_in(cx.data_dir(), file);
  // Without a path from file_in the given name is used directly.
  if (p.empty()) p = cx.data_dir() / std::string(file);
  return cx.vars->save(p, vars::Selection::like(std::string(pattern)));
}

}  // namespace qel::service
