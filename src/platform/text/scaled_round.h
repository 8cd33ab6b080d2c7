// The digits round_half(v, dec) is written with, as one integer: |v| scaled
// by 10^dec and rounded, where that takes only the plain case of the rule.
// False for anything else (ties, values past 2^51 at that scale, dec outside
// 0..22); the caller then prints the rounded double.
#pragma once
#include <cstdint>

namespace qel::text {

bool scaled_round(double v, int dec, uint64_t& n);

}  // namespace qel::text
