// The price-type picker get_cen: which of its eleven buttons ("D", "H",
// "1".."9") a user may press. With right D, or when the caller offers every
// type (odb -1), all of them; otherwise "D" and the usual types of the
// document's two customers.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::prices {

inline constexpr std::array<const char*, 11> kPriceTypes = {"D", "H", "1", "2", "3", "4",
                                                            "5", "6", "7", "8", "9"};

std::array<bool, 11> price_types_enabled(Context& cx, double odb, double nbc);

}  // namespace qel::prices
