#include "shell/settings/loader.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/catalogue_settings.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings {

namespace {

vars::Selection selection_of(const Group& g) {
  if (!g.pattern.empty()) return vars::Selection::like(std::string(g.pattern));
  std::vector<std::string> names;
  for (const VarSpec& s : g.vars) {
    if (s.to == 0) {
      names.emplace_back(s.name);
      continue;
    }
    for (int i = s.from; i <= s.to; ++i) names.push_back(spec_name(s, i));
  }
  return vars::Selection::list(std::move(names));
}

bool write_into(Context& cx, const Group& g, Folder f) {
  std::filesystem::path dir = folder_path(cx, f);
  if (f == Folder::Warehouse1) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return false;  // written only when it exists
  }
  if (dir.empty()) return false;
  return cx.vars->save(dir / std::string(g.file), selection_of(g));
}

// One reading; true when a file was read.
bool follow(Context& cx, const Group& g, const Reading& r) {
  for (Folder f : r.where) {
    const std::filesystem::path file = file_in(folder_path(cx, f), g.file);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec))
      return cx.vars->restore(file, vars::Restore::Additive);
  }
  if (r.rule == Rule::ReadOrCreate && !r.where.empty()) write_into(cx, g, r.where.back());
  return false;
}

}  // namespace

void declare_group(Context& cx, const Group& g) {
  declare_specs(*cx.vars, g.vars);
  if (g.computed) g.computed(cx);
}

bool load_group(Context& cx, const Group& g) {
  declare_group(cx, g);
  bool read = false;
  if (!g.file.empty())
    for (const Reading& r : g.readings) read = follow(cx, g, r) || read;
  if (g.complete) g.complete(cx, read);
  return read;
}

void load_step(Context& cx, int step) {
  for (const Group* g : catalogue())
    if (g->step == step) load_group(cx, *g);
}

void load_catalogue(Context& cx) {
  for (const Group* g : catalogue()) load_group(cx, *g);
}

// Whether the group is read or created in the data folder.
bool created_in_data(const Group& g) {
  for (const Reading& r : g.readings)
    if (r.rule == Rule::ReadOrCreate && !r.where.empty() && r.where.back() == Folder::Data)
      return true;
  return false;
}

// The group's variables not yet declared get their defaults (a group not
// declared at all its computed ones too); those in force stay.
void declare_missing(Context& cx, const Group& g) {
  std::vector<std::pair<std::string, Value>> missing;
  size_t all = 0;
  for (const VarSpec& s : g.vars) {
    const int from = s.to == 0 ? 0 : s.from, to = s.to == 0 ? 0 : s.to;
    for (int i = from; i <= to; ++i, ++all) {
      std::string name = s.to == 0 ? std::string(s.name) : spec_name(s, i);
      if (!cx.vars->exists(name)) missing.emplace_back(std::move(name), spec_value(s, i));
    }
  }
  if (missing.size() == all) return declare_group(cx, g);
  for (auto& [name, v] : missing) cx.vars->declare(name, std::move(v));
}

bool read_group(Context& cx, const Group& g) {
  const std::filesystem::path file = file_in(cx.data_dir(), g.file);
  std::error_code ec;
  if (created_in_data(g) && (file.empty() || !std::filesystem::is_regular_file(file, ec))) {
    // Read-or-create holds wherever the group is read, not only at start-up.
    declare_missing(cx, g);
    write_into(cx, g, Folder::Data);
    return false;
  }
  return cx.vars->restore(file, vars::Restore::Additive);
}

bool write_group(Context& cx, const Group& g, Folder where) {
  return write_into(cx, g, where);
}

void read_user_copies(Context& cx) {
  const std::filesystem::path user = folder_path(cx, Folder::User);
  for (const Group* g : {&groups::kFisk, &groups::kPex, &groups::kLogo}) {
    const std::filesystem::path file = file_in(user, g->file);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec))
      cx.vars->restore(file, vars::Restore::Additive);
  }
  groups::kLogo.complete(cx, true);
}

bool marker_exists(const Context& cx, std::string_view file) {
  std::error_code ec;
  return std::filesystem::exists(file_in(cx.data_dir(), file), ec);
}

}  // namespace qel::shell::settings
