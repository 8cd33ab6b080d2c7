// The main window's item panel: where the stock of the item under the grid's
// cursor is committed, as rows of the work cursor REZ_POK made anew on each
// press: the customer orders and WZ issues of the current warehouse, or the
// car-service system's reservations. Each source is read newest first, at
// most 200 lines.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr int kPanelLines = 200;

// The item label "[" index " - " code "]  " name of CN's item.
std::string panel_item_label(Context& cx);

// REZ_POK of the orders and issues of goods `ind`; false when it could not be made.
bool orders_and_issues(Context& cx, double ind);

// REZ_POK of the service reservations of goods `ind` (REZ, ZLC and MAIN open).
bool service_reservations(Context& cx, double ind);

}  // namespace qel::catalogue
