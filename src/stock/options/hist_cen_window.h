// The price history of one item (hist_cen): its newest turnover lines of
// the purchase side ("Z": PZ, PW, MM) or the sales side (kinds "F…") in a
// table of its own, the caller's contractor's rows highlighted, and a
// double click writing the row's price into the caller's price box, found
// by the window registry's handle and the control's name.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

// The rows of the history into a new table in the data folder, opened as
// PKC in area 30; gives the table's file (empty when none could be made).
std::filesystem::path build_price_history(Context& cx, const std::string& tp, double ind);
// Writes `price` into the control "<window>.<control>" of an open window;
// false when there is no such window or box.
bool put_price(Context& cx, const std::string& target, double price);

void register_hist_cen(Registry& r);

}  // namespace qel::stock
