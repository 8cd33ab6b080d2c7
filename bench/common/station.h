// What the benchmarks of the feature modules share on their own side: a
// data folder made afresh as a first start makes it, and a station of
// warehouse 1 opened on it. Header-only, since each benchmark is one
// program; it needs tools/datagen on the include path and folder_context.cc.
#pragma once
#include <filesystem>

#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/core/registry.h"
#include "shell/lib/register_lib.h"
#include "shell/settings/program_vars.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"

namespace qel::bench {

// Empties `folder` and lets check_sys make its data unattended; false when
// that did not end the program once, as a finished first start does.
inline bool fresh_folder(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  datagen::FolderContext verify(folder);
  data::check_sys(verify.cx, 2);
  return verify.ends == 1;
}

// The data's procedures and the program's variables, the common files and
// warehouse 1 opened, then the engine's procedures.
inline bool open_station(Context& cx) {
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return false;
  trade::register_trade(cx.registry());
  return true;
}

// The station the catalogue's windows run on: the shell's library before
// the variables, the module's procedures after the opening and the
// warehouse's sets initialised.
inline bool open_catalogue_station(Context& cx, void (*register_module)(Registry&)) {
  data::register_data(cx.registry());
  shell::lib::register_shell_lib(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return false;
  trade::register_trade(cx.registry());
  register_module(cx.registry());
  trade::init_mag(cx);
  return true;
}

}  // namespace qel::bench
