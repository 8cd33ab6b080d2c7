// The goods card's `uzup` text: ten characters of fixed slots. A value goes
// into its slot at the slot's width (padded with blanks or cut) and the other
// slots keep their positions.
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

struct UzupSlot {
  size_t pos;  // 1-based
  size_t width;
};

inline constexpr UzupSlot kServiceMark{1, 1};
inline constexpr UzupSlot kCodeFlag{2, 1};
inline constexpr UzupSlot kDiscountGroup{3, 2};
inline constexpr UzupSlot kDiscountClass{5, 1};
inline constexpr UzupSlot kMarketCode{6, 5};
inline constexpr size_t kUzupWidth = 10;

// `uzup` (padded to ten characters) with `value` in `slot`.
std::string put_slot(std::string_view uzup, UzupSlot slot, std::string_view value);

}  // namespace qel::data
