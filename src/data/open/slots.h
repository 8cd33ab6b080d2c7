// The step every opening procedure repeats: a table brought into its fixed
// work area under its fixed alias, unless the area (or the alias) is taken
// already, with glob_file naming it while it opens and an order left set.
#pragma once
#include <string>
#include <string_view>

#include "data/tables/open_table.h"

namespace qel {
class Context;
}

namespace qel::data {

// What makes a procedure skip a table.
enum class OpenWhen {
  AreaFree,      // the work area holds no table
  AliasNotOpen,  // the alias is open nowhere
  Always,        // opened again on every call
};

struct Slot {
  int area;
  std::string_view alias;
  std::string_view table;      // file name, relative to the database's folder
  std::string_view glob_file;  // "" leaves glob_file as it is
  int order;                   // 0: none
  OpenWhen when = OpenWhen::AreaFree;
  bool again = false;  // a second shared handle of a table open elsewhere
};

enum class SlotResult { Opened, Skipped, Failed };

// Selects the slot's area and opens the table there from the database `baza`
// (path without extension; "" none) when the rule lets it; the order is set
// on a table opened here. `folder` goes before the table's file name.
SlotResult open_slot(Context& cx, const std::string& baza, const std::string& folder,
                     const Slot& s);

// Sets order n (0 none) on the table under `alias`; false when it is not open.
bool set_alias_order(Context& cx, std::string_view alias, int order);

// Is the alias open in any work area?
bool alias_open(Context& cx, std::string_view alias);

// A number as the "(n)" key notation writes it: STR(value, width).
std::string number_key(double value, int width);

}  // namespace qel::data
