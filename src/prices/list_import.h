// The import of a supplier's price file into the list table of its format
// (CEN_ZEW, opened by open_list) and, row by row, into the goods file through
// check_kdp. One reader per format; every row is looked up on the list's
// index by its code and appended when missing, the lookup and the append
// under the table's lock so that two stations never add the same code twice.
//
// The run's row context (fl, grr, st_MB, cn_d, cn_t, wal_cen, dst_cen) is
// what check_kdp reads besides its arguments. glob_lp counts the goods cards
// handled and is the result.
#pragma once
#include <functional>
#include <string>

#include "prices/price_lists.h"

namespace qel {
class Context;
}

namespace qel::prices {

// Called with the progress label's text, at most ten times a second.
using Progress = std::function<void(const std::string&)>;

// Runs the import of list `l` (its table open under CEN_ZEW); gives glob_lp.
double import_list(Context& cx, const ListSettings& l, const Progress& progress = {});

// The row context the goods-file update reads, set for one row.
struct RowContext {
  std::string fl = " ";  // flag
  std::string st_mb;     // market-status letter
  std::string grr;       // group
  double cn_d = 0;       // currency retail price
  double cn_t = 0;       // currency purchase price
};
void set_row_context(Context& cx, const ListSettings& l, const RowContext& rc);

// The general discount row of group `g` (RAB_GR, customer 0), appended under
// the table's lock when missing; RAB_GR stands on it. False when it could
// not be had.
bool general_group(Context& cx, double g);

// The substitute pair code -> sub in ZAMIEN (codes padded to 20), appended
// under the table's lock when missing.
void substitute_pair(Context& cx, const std::string& code, const std::string& sub,
                     const std::string& name = {});

}  // namespace qel::prices
