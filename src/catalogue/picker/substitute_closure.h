// The closure view zamien_pok without its window: the list ZMN of every
// producer code reachable from a starting code through ZAMIEN (dod_zam,
// at most 100 levels), each with the book and available stock of the
// current warehouse carried in partia_max and partia_min.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kClosureList = "ZMN";

// The line at the top: "[index]  code   name" of the starting item.
std::string closure_start_line(Context& cx, double ind, const std::string& kdp);

// Makes ZMN (the catalogue's record layout, tags ZM1 on the code in
// capitals and ZM2 on partia_max descending) and fills it; it is left in
// the stock order at its first row. False when it cannot be made.
bool build_closure_view(Context& cx, const std::string& kdp);

// "Kolejność": the other of the two orders, at the first row.
void toggle_closure_order(Context& cx);

}  // namespace qel::catalogue
