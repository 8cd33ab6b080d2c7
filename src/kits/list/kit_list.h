// The kit list zestawy without its window: the kit rows ZST (one per kit
// index of ZESTAWY, with its goods card's texts and its number of rows), the
// component rows ZSP of one kit with the current warehouse's stock, and the
// hand-back of a kit to the main window's goods table.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::kits {

inline constexpr const char* kKitRows = "ZST";
inline constexpr const char* kComponentRows = "ZSP";

// Makes ZST afresh from ZS in tag-1 order; the number of kits. Nothing is
// made when ZS is not open (0).
int build_kit_rows(Context& cx);

// Makes ZSP empty, then fills it with the rows of kit `kit`, left on its first row.
bool build_component_rows(Context& cx, double kit);

// The double click: CN in index order on the kit, or past its end without one.
void hand_back_kit(Context& cx, double kit);

// The VAT column: the rate in two characters, "zw" for -1, "np" below.
std::string vat_text(double vat);

void close_kit_list_rows(Context& cx);

}  // namespace qel::kits
