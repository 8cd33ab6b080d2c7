// The main window's warehouses: which exist, which the user may use, the
// warehouse-opening routine behind the hidden field pole_mag (tables, active
// month, price-calculation defaults, caption), and the steps of "<" and ">".
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::catalogue {

// MAG_nn\QEL_nn.DBC exists in the data folder.
bool warehouse_exists(const Context& cx, int n);

// The existing warehouses the user may use (has_magazyn names them, or is
// empty), ascending.
std::vector<int> allowed_warehouses(Context& cx);

// The warehouse the user's list starts with; 0 for an empty list.
int first_listed_warehouse(Context& cx);

// From `from`, one step down (up) at a time, wrapping 1..99, to the next
// warehouse that exists; `from` itself when no other does.
int previous_warehouse(const Context& cx, int from);
int next_warehouse(const Context& cx, int from);

// "QEL - katalog towarów - " and the active month's name.
std::string month_caption(Context& cx);

// The warehouse-opening routine without the grid: mag_akt = n, the warehouse
// tables opened again, MIESIAC.MEM and CALC.MEM of MAG_nn read (each written
// when missing). False when a table did not open: the user has been told
// ("Uruchom program ponownie..." and the table), the caller ends the program.
bool pole_mag(Context& cx, int n);

// "Magazyn nr: " + n, and with the name: + "  -  " + nmg_nn.
std::string warehouse_label(Context& cx, int n, bool with_name);

}  // namespace qel::catalogue
