// Numeric functions. Results keep a count of decimals as the display hint
// the platform would show them with; computed ones at least SET DECIMALS.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/expr/builtins.h"
#include "platform/expr/operators.h"
#include "platform/text/format.h"

namespace qel::expr {

namespace {

// The shared exit of the computed functions: a value that is infinite or not a number fails here
// as an overflow, so callers need not test their own arithmetic. EXP(1000), for one, exceeds a
// double and ends as kNumericOverflow.
bool result(Call& c, double v, int decimals) {
  if (!std::isfinite(v)) return c.fail(err::kNumericOverflow);
  c.out = Value(v, decimals);
  return true;
}

// Raises a count below zero to 0, so that it can serve as a hint.
int dec_of(const Value& v) {
  return std::max(v.decimals(), 0);
}

// STR(n [, width [, decimals]]); a width below zero or beyond any field is refused.
bool fn_str(Call& c) {
  // A width outside 0 to 1000 is an error, but decimals are pulled into 0 to 18: STR(2.5, 8, 40)
  // works with 18. Both limits apply before the casts to int, which could cut a large int64_t.
  double v = 0;
  int64_t width = 10, dec = 0;
  if (!c.number(0, v)) return false;
  if (c.has(1) && !c.integer(1, width)) return false;
  if (c.has(2) && !c.integer(2, dec)) return false;
  if (width < 0 || width > 1000) return c.bad();
  dec = std::clamp<int64_t>(dec, 0, 18);
  c.out = Value(text::str(v, static_cast<int>(width), static_cast<int>(dec)));
  return true;
}

bool fn_val(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  // The hint: as many decimals as the text has, at least SET DECIMALS.
  int dec = 0;
  // Digits count from the first point up to the first other character: "1.2345kg" gives 4. With
  // SET DECIMALS at 2 that hint stays 4, while "7" gets 2.
  size_t point = s->find('.');
  if (point != std::string::npos)
    while (point + 1 + dec < s->size() &&
           std::isdigit(static_cast<unsigned char>((*s)[point + 1 + dec])))
      ++dec;
  return result(c, text::val(*s), std::max(dec, c.decimals()));
}

bool fn_round(Call& c) {
  double v = 0;
  int64_t dec = 0;
  if (!c.number(0, v) || !c.integer(1, dec)) return false;
  dec = std::clamp<int64_t>(dec, -18, 18);  // negative places round to tens, hundreds, …
  return result(c, text::round_half(v, static_cast<int>(dec)),
                static_cast<int>(std::max<int64_t>(dec, 0)));
}

// Cuts towards zero: INT(-2.7) is -2, where FLOOR gives -3.
bool fn_int(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, std::trunc(v), 0);
}

bool fn_abs(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, std::fabs(v), c.args[0].decimals());
}

bool fn_ceiling(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, std::ceil(v), 0);
}

bool fn_floor(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, std::floor(v), 0);
}

bool fn_sign(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0, 0);
}

bool fn_sqrt(Call& c) {
  double v = 0;
  if (!c.number(0, v)) return false;
  // Tested before the call, because the root of a negative number is not a number and result()
  // would report an overflow instead of a bad argument.
  if (v < 0) return c.bad();
  return result(c, std::sqrt(v), std::max(c.decimals(), dec_of(c.args[0])));
}

bool fn_log(Call& c) {
  double v = 0;
  if (!c.number(0, v)) return false;
  // Zero is refused as well: its logarithm is minus infinity.
  if (v <= 0) return c.bad();
  return result(c, std::log(v), std::max(c.decimals(), dec_of(c.args[0])));
}

bool fn_log10(Call& c) {
  double v = 0;
  if (!c.number(0, v)) return false;
  if (v <= 0) return c.bad();
  return result(c, std::log10(v), std::max(c.decimals(), dec_of(c.args[0])));
}

bool fn_exp(Call& c) {
  double v = 0;
  return c.number(0, v) && result(c, std::exp(v), std::max(c.decimals(), dec_of(c.args[0])));
}

bool fn_pi(Call& c) {
  return result(c, 3.14159265358979323846, c.decimals());
}

bool fn_mod(Call& c) {
  double a = 0, b = 0;
  if (!c.number(0, a) || !c.number(1, b)) return false;
  if (b == 0) return c.fail(err::kDivisionByZero);
  return result(c, modulus(a, b), std::max(c.args[0].decimals(), c.args[1].decimals()));
}

// MAX/MIN over values of one kind that orders (numbers, texts, dates, logicals).
bool extreme(Call& c, int want) {
  // `want` is 1 for MAX and -1 for MIN, and only the sign of r matters. For MAX(3, 7, 5) best
  // moves from 0 to 1 and stays there. The strict comparison keeps the earliest of equal values.
  size_t best = 0;
  for (size_t i = 1; i < c.args.size(); ++i) {
    int r = 0;
    // Texts are compared with Exact whatever SET EXACT says, unlike in BETWEEN and INLIST.
    if (!order(c.args[i], c.args[best], TextMatch::Exact, r)) return c.bad();
    if (r * want > 0) best = i;
  }
  c.out = c.args[best];
  return true;
}
bool fn_max(Call& c) {
  return extreme(c, 1);
}
bool fn_min(Call& c) {
  return extreme(c, -1);
}

// Each row holds name, function, least and greatest argument count, and flags. The functions index
// c.args unchecked, so the least count must cover what they read.
constexpr std::array kNumber{
    Builtin{"str", fn_str, 1, 3, kNullIn},
    Builtin{"val", fn_val, 1, 1, kNullIn},
    Builtin{"round", fn_round, 2, 2, kNullIn},
    Builtin{"int", fn_int, 1, 1, kNullIn},
    Builtin{"abs", fn_abs, 1, 1, kNullIn},
    Builtin{"ceiling", fn_ceiling, 1, 1, kNullIn},
    Builtin{"floor", fn_floor, 1, 1, kNullIn},
    Builtin{"sign", fn_sign, 1, 1, kNullIn},
    Builtin{"sqrt", fn_sqrt, 1, 1, kNullIn},
    Builtin{"log", fn_log, 1, 1, kNullIn},
    Builtin{"log10", fn_log10, 1, 1, kNullIn},
    Builtin{"exp", fn_exp, 1, 1, kNullIn},
    Builtin{"pi", fn_pi, 0, 0, 0},
    Builtin{"mod", fn_mod, 2, 2, kNullIn},
    Builtin{"max", fn_max, 2, kMany, kNullIn},
    Builtin{"min", fn_min, 2, kMany, kNullIn},
};

}  // namespace

std::span<const Builtin> number_functions() {
  return kNumber;
}

}  // namespace qel::expr
