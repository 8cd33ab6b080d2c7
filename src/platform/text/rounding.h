// The places money, quantities and rates are rounded to, by the system's one
// rule (round_half: half away from zero).
#pragma once
#include "platform/text/format.h"

namespace qel::text {

inline double r2(double v) {
  return round_half(v, 2);
}
inline double r3(double v) {
  return round_half(v, 3);
}
inline double r4(double v) {
  return round_half(v, 4);
}

}  // namespace qel::text
