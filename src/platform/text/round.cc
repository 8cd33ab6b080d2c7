// round_half: half away from zero on the value's 15-significant-digit
// decimal form, so that 2.675 (stored as 2.67499999…) rounds to 2.68 and
// sums like 1.15 * 3 round as the written figures do.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/text/format.h"
#include "platform/text/scaled_round.h"

namespace qel::text {
namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Beyond this every double is an integer at the rounding place.
constexpr double kExactLimit = 4.5e15;

// floor() of 0 <= x < 2^63 by truncation: no library call on the hot path,
// and through int64_t, one instruction each way where uint64_t takes a
// branch and a fix-up (callers pass x below 2^53).
inline double whole_part(double x) {
  return static_cast<double>(static_cast<int64_t>(x));
}

// Slow path for values whose scaled fraction lies close to one half; apart,
// so that the common path needs no frame.
[[gnu::noinline]] double round_decimal(double a, int dec, double p) {
  char buf[32];
  *std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14).ptr = '\0';
  // buf holds "d.dddddddddddddde±XX": 15 significant digits, then the exponent.
  char digits[15];
  digits[0] = buf[0];
  for (int i = 0; i < 14; ++i) digits[i + 1] = buf[2 + i];
  const int exp = std::atoi(buf + 17);
  const int keep = exp + 1 + dec;  // digits that stay before the rounding place
  if (keep < 0) return 0.0;
  if (keep >= 15) return std::strtod(buf, nullptr);
  int64_t n = 0;
  for (int i = 0; i < keep; ++i) n = n * 10 + (digits[i] - '0');
  if (digits[keep] >= '5') ++n;
  const double r = static_cast<double>(n);
  return dec >= 0 ? r / p : r * p;
}

}  // namespace

bool scaled_round(double v, int dec, uint64_t& n) {
  if (!(dec >= 0 && dec <= 22) || !std::isfinite(v)) return false;
  const double x = std::fabs(v) * kPow10[dec];
  // Up to 2^51 the quotient n / 10^dec is printed back as n's own digits.
  if (!(x < 2251799813685248.0)) return false;
  const double whole = whole_part(x);
  const double frac = x - whole;
  if (!(std::fabs(frac - 0.5) > 1e-13 * (x > 1.0 ? x : 1.0))) return false;
  n = static_cast<uint64_t>(static_cast<int64_t>(frac > 0.5 ? whole + 1.0 : whole));
  return true;
}

double round_half(double v, int dec) {
  if (!std::isfinite(v) || v == 0.0) return v;
  if (dec > 22) return v;
  if (dec < -22) return 0.0;
  const double p = kPow10[dec >= 0 ? dec : -dec];
  const double a = std::fabs(v);
  const double x = dec >= 0 ? a * p : a / p;
  if (x >= kExactLimit) return v;
  const double whole = whole_part(x);
  const double frac = x - whole;
  double r;
  if (std::fabs(frac - 0.5) > 1e-13 * (x > 1.0 ? x : 1.0)) {
    const double n = frac > 0.5 ? whole + 1.0 : whole;
    r = dec >= 0 ? n / p : n * p;
  } else {
    r = round_decimal(a, dec, p);
  }
  return v < 0 ? -r : r;
}

}  // namespace qel::text
