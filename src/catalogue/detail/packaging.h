// The packaging levels def_opak of one product without its window: the
// entry of KOMPLETY (KPL) loaded and saved, and CN.opak_jedn set from the
// level-1 quantity on saving.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

// Level n at [n]: 3, 2, 1 collective packages, 0 the unit below the unit of measure.
struct PackagingLevels {
  std::array<std::string, 4> nazwa{};
  std::array<double, 4> ilosc{};
};

// The entry of product `ind`; empty names and 0 quantities when it has none.
PackagingLevels load_packaging(Context& cx, double ind);
// "[" + index + "]  " + trimmed producer code + "  " + name.
std::string packaging_caption(Context& cx, double ind);
// The product's unit of measure, "SZTUKA" when empty.
std::string packaging_unit(Context& cx, double ind);
// "Zapisz": the entry appended when missing, levels 3-1 without a name
// stored with quantity 1, CN.opak_jedn = the level-1 quantity as typed.
bool save_packaging(Context& cx, double ind, const PackagingLevels& p);

}  // namespace qel::catalogue
