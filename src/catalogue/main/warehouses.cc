/*
 * Finds the warehouses by probing the data folder for their database files, filters them by the
 * user's list, and makes one of them current. Numbers run from 1 to 99 and become two-digit text
 * in folder, file and variable names. pole_mag changes the shared variables that the rest reads:
 * the warehouse number, the month and the calculation defaults. month_caption therefore gives the
 * right month only after pole_mag has succeeded.
 */
#include "catalogue/main/warehouses.h"

#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"

namespace qel::catalogue {

namespace {

// 7 gives "07" and 42 gives "42".
std::string two(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::string folder(int n) {
  return "MAG_" + two(n) + "\\";
}

// Reads a settings file of the warehouse folder; when it is missing, writes
// the variables of `pattern` as they stand into it.
void read_or_write(Context& cx, int n, const char* file, const char* pattern) {
  const std::string name = folder(n) + file;
  if (data::data_file_exists(cx, name)) {
    cx.vars->restore(data::data_file(cx, name), vars::Restore::Additive);
    return;
  }
  cx.vars->save(data::data_file(cx, name), vars::Selection::like(pattern));
}

}  // namespace

bool warehouse_exists(const Context& cx, int n) {
  // Numbers outside the range are answered without touching the disk.
  if (n < 1 || n > 99) return false;
  return data::data_file_exists(cx, folder(n) + "QEL_" + two(n) + ".DBC");
}

std::vector<int> allowed_warehouses(Context& cx) {
  const std::string list = text::alltrim(data::text_var(cx, "has_magazyn"));
  std::vector<int> out;
  for (int n = 1; n <= 99; ++n) {
    if (!warehouse_exists(cx, n)) continue;
    if (!list.empty() && list.find(two(n)) == std::string::npos) continue;
    out.push_back(n);
  }
  return out;
}

// "03,01" gives 3. The number is not checked against warehouse_exists, so it may name a warehouse
// that is not there.
int first_listed_warehouse(Context& cx) {
  const std::string list = text::alltrim(data::text_var(cx, "has_magazyn"));
  if (list.empty()) return 0;
  return static_cast<int>(text::val(list.substr(0, 2)));
}

// From 5 the order is 4, 3, 2, 1, 99 and so on down to 5 itself: 99 steps go once round the ring
// and test the start last.
int previous_warehouse(const Context& cx, int from) {
  int n = from;
  for (int i = 0; i < 99; ++i) {
    n = n <= 1 ? 99 : n - 1;
    if (warehouse_exists(cx, n)) return n;
  }
  return from;
}

int next_warehouse(const Context& cx, int from) {
  int n = from;
  for (int i = 0; i < 99; ++i) {
    n = n >= 99 ? 1 : n + 1;
    if (warehouse_exists(cx, n)) return n;
  }
  return from;
}

std::string month_caption(Context& cx) {
  const int month = static_cast<int>(data::number_var(cx, "mmm_miesiac"));
  return "QEL - katalog towarów - " + shell::lib::mies(month);
}

bool pole_mag(Context& cx, int n) {
  data::set_number_var(cx, "mag_akt", n);
  data::show_line(cx, "Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
  // mag_akt already holds n here and keeps it when the opening fails.
  if (!data::open_mag(cx, n, true)) {
    data::show_line(cx, "");
    if (cx.dialogs)
      cx.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                          data::text_var(cx, "glob_file") +
                                                          " magazyn: " + text::str(n, 2));
    return false;
  }
  // Must come before read_or_write: with no month file, that call saves the mmm_ variables as they
  // stand, so they are first set to today's month and year. Without this step the new file would
  // take over the month of the warehouse open before.
  if (!data::data_file_exists(cx, folder(n) + "MIESIAC.MEM")) {
    const Date today = cx.clock().now().date();
    data::set_number_var(cx, "mmm_miesiac", today.month());
    data::set_number_var(cx, "mmm_rok", today.year());
  }
  read_or_write(cx, n, "MIESIAC.MEM", "mmm_*");
  read_or_write(cx, n, "CALC.MEM", "cal_*");
  data::show_line(cx, "");
  return true;
}

// Warehouse 3 shows as "Magazyn nr: 3", but its name is looked up in nmg_03.
std::string warehouse_label(Context& cx, int n, bool with_name) {
  std::string s = "Magazyn nr: " + std::to_string(n);
  if (with_name) s += "  -  " + data::text_var(cx, "nmg_" + two(n));
  return s;
}

}  // namespace qel::catalogue
