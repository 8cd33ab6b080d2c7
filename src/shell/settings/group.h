// A settings group: variables sharing a prefix, kept in one *.MEM file, with
// the rule and the folders it is loaded from at start-up. The groups
// themselves are tables of data (groups.h); loader.h acts on them.
#pragma once
#include <span>
#include <string_view>

#include "shell/settings/var_decl.h"

namespace qel {
class Context;
}

namespace qel::shell::settings {

enum class Rule {
  ReadOrCreate,   // read the file; when it is missing, write the group's defaults
  ReadIfPresent,  // read the file when it exists; never create it
};

// Where a settings file is looked for.
enum class Folder {
  Data,               // the data folder (the current folder)
  Warehouse1,         // MAG_01 under the data folder (created when it is written)
  User,               // `has_folder` of the logged-in user ("c:\" before any login)
  CarService,         // `ser_pth`, the car-service system's data folder
  VehicleSales,       // `ser_pth_yop`, the vehicle-sales system's data folder
  VehicleSalesFixed,  // the fixed "..\..\win_yop\dane"
  Start,              // `cur_dir`, the folder the program was started in (WIN_QEL.MEM)
};

// One reading: the folders are tried in order and the first that holds the
// file is read; when none does, a read-or-create reading writes the group
// into the last one.
struct Reading {
  std::span<const Folder> where;
  Rule rule;
};

struct Group {
  std::string_view file;     // empty: declared only, never in a file
  std::string_view pattern;  // what writing saves (ALL LIKE); empty: the declared names
  std::span<const VarSpec> vars;
  std::span<const Reading> readings;  // later readings win variable by variable
  int step;                           // the start-up step that loads it
  // Defaults that depend on the day or on other variables, set after the table's.
  void (*computed)(Context&) = nullptr;
  // Completion after the readings; `read` tells whether any file was read.
  void (*complete)(Context&, bool read) = nullptr;
};

// The common cases of `readings`.
inline constexpr Folder kDataFolder[] = {Folder::Data};
inline constexpr Reading kReadOrCreate[] = {{kDataFolder, Rule::ReadOrCreate}};
inline constexpr Reading kReadIfPresent[] = {{kDataFolder, Rule::ReadIfPresent}};

}  // namespace qel::shell::settings
