// The four supplier price lists of the settings group cen_* (CEN_ZEW.MEM):
// each list's settings, the table its format keeps its rows in, and the
// opening of that table under CEN_ZEW (work area 103) with its index file
// <table>.IDX on the upper-cased producer code.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/store/field.h"

namespace qel {
class Context;
}

namespace qel::prices {

inline constexpr int kListArea = 103;

struct ListSettings {
  int n = 0;
  std::string naz, trg, src, plk, frm, wal;
  double dst = 0;
  std::array<std::string, 5> pr;  // prefixes, trimmed
  // A list counts when both its format letter and its folder are set.
  bool configured() const;
  // The supplier's file: fun_pth(cen_src) + cen_plk.
  std::string source_file() const;
};

ListSettings list_settings(Context& cx, int n);
// cen_main when it names a configured list, else the lowest configured, else 0.
int first_list(Context& cx);
// cen_main as a number (0 none).
int main_list(Context& cx);

// The table of a format letter ("" for a letter outside the thirteen).
std::string list_table(std::string_view format);
// The fields of a format's table (the templates of the main database where
// the format has one).
store::Structure list_structure(std::string_view format);

enum class ListOpen { Opened, BadFormat, NotMade, NotOpened };

// Shows the list's messages for a failure, as the price-list window does.
ListOpen open_list(Context& cx, const ListSettings& l);

}  // namespace qel::prices
