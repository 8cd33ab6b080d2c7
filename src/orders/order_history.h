// The order history of one item in the current warehouse (anal_zam), with
// no display: its supplier-order lines in the cursor Z_DST and its
// customer-order lines in Z_ODB, each with the order's priority and number.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

inline constexpr const char* kHistSuppliers = "Z_DST";
inline constexpr const char* kHistCustomers = "Z_ODB";

// "Historia zamówień: [12]   magazyn nr: 1".
std::string history_caption(Context& cx, double ind);
// "Historia zamówień: [12]  -  tylko niezrealizowane".
std::string history_open_caption(double ind);

// Both cursors made anew and filled; false when one could not be made.
bool fill_history(Context& cx, double ind);
// "Tylko niezrealizowane": the rows ordered as much as realised go.
void keep_open_only(Context& cx);
// A list's quantity: one decimal, blank when 0.
std::string history_quantity(double q);
// The row is done: ordered as much as realised (grey).
bool history_done(double ilosc, double realizacja);
// The cursor positioned 20 rows above its end (or on its first row).
void show_history_end(Context& cx, const char* alias);

}  // namespace qel::orders
