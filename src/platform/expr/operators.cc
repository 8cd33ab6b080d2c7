/*
 * Works out the language's operators on Values: unary(), arithmetic() and comparison() give the
 * result in `out`, or false with the reason in `why`. A null operand makes the result null before
 * types are looked at. After that the operand types choose the rule, and a pair with no rule is a
 * mismatch. Numbers carry a count of decimals from the operands into the result, and comparisons
 * other than Contains reduce to the -1, 0 or 1 that order() gives.
 */
#include "platform/expr/operators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

bool mismatch(Failure& why) {
  return why.set(err::kDataTypeMismatch);
}

// 1.25 * 0.5 gives 2 + 1 = 3 decimals. A negative count on either side makes the result -1,
// whereas max_decimals() lets the other side's count win.
int sum_decimals(const Value& a, const Value& b) {
  if (a.decimals() < 0 || b.decimals() < 0) return -1;
  return a.decimals() + b.decimals();
}
int max_decimals(const Value& a, const Value& b) {
  return std::max(a.decimals(), b.decimals());
}

// Days or seconds added to a date or date-time count whole.
int64_t whole(double n) {
  // Cuts towards zero: 1.7 counts as 1 and -1.7 as -1.
  return static_cast<int64_t>(std::trunc(n));
}

bool finite(double v, Value& out, int decimals, Failure& why) {
  if (!std::isfinite(v)) return why.set(err::kNumericOverflow);
  out = Value(v, decimals);
  return true;
}

// Texts joined beyond the platform's limit fail instead of eating memory.
bool too_long(const Value& a, const Value& b, Failure& why) {
  if (a.text().size() + b.text().size() <= kMaxText) return false;
  return !why.set(err::kBadArgument, "Tekst jest zbyt długi.");
}

// "AB  " - "CD" = "ABCD  ": the left operand's trailing blanks go to the end.
std::string move_blanks(const std::string& a, const std::string& b) {
  size_t keep = a.find_last_not_of(' ');
  // A left operand of blanks only keeps nothing: two blanks minus "CD" gives "CD" and two blanks.
  // The length is the sum of both, so too_long() covers it.
  keep = keep == std::string::npos ? 0 : keep + 1;
  std::string r = a.substr(0, keep);
  r += b;
  r.append(a.size() - keep, ' ');
  return r;
}

bool add(const Value& a, const Value& b, Value& out, Failure& why) {
  if (a.is_number() && b.is_number())
    return finite(a.number() + b.number(), out, max_decimals(a, b), why);
  if (a.is_text() && b.is_text()) {
    if (too_long(a, b, why)) return false;
    out = Value(a.text() + b.text());
    return true;
  }
  const Value& when = a.is_number() ? b : a;
  const Value& n = a.is_number() ? a : b;
  // The bound keeps the cast to int64_t defined, and 1e12 seconds in milliseconds, 1e15, still
  // fits.
  if (!n.is_number() || std::abs(n.number()) > 1e12) return mismatch(why);
  if (when.is_date())
    out = Value(when.date().plus_days(static_cast<int32_t>(whole(n.number()))));
  else if (when.is_datetime())
    out = Value(when.datetime().plus_msecs(whole(n.number()) * 1000));
  else
    return mismatch(why);
  return true;
}

bool subtract(const Value& a, const Value& b, Value& out, Failure& why) {
  if (a.is_number() && b.is_number())
    return finite(a.number() - b.number(), out, max_decimals(a, b), why);
  if (a.is_text() && b.is_text()) {
    if (too_long(a, b, why)) return false;
    out = Value(move_blanks(a.text(), b.text()));
    return true;
  }
  // Only the right operand may be the number: a number minus a date reaches the mismatch at the
  // end.
  if (b.is_number() && std::abs(b.number()) <= 1e12) {
    int64_t n = whole(b.number());
    if (a.is_date())
      out = Value(a.date().plus_days(static_cast<int32_t>(-n)));
    else if (a.is_datetime())
      out = Value(a.datetime().plus_msecs(-n * 1000));
    else
      return mismatch(why);
    return true;
  }
  if (a.is_date() && b.is_date()) {
    bool blank = a.date().empty() || b.date().empty();
    out = Value(blank ? 0.0 : static_cast<double>(a.date().jdn() - b.date().jdn()), 0);
    return true;
  }
  if (a.is_datetime() && b.is_datetime()) {
    out = Value(DateTime::seconds_between(b.datetime(), a.datetime()), 0);
    return true;
  }
  return mismatch(why);
}

}  // namespace

// The result takes the divisor's sign: fmod(-7, 3) is -1, and adding 3 gives 2; 7 and -3 give -2.
// `b` must not be 0, which arithmetic() checks.
double modulus(double a, double b) {
  double r = std::fmod(a, b);
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

bool unary(Op op, const Value& a, Value& out, Failure& why) {
  if (a.is_null()) return out = Value(), true;
  if (!a.is_number()) return mismatch(why);
  if (op == Op::Neg)
    out = Value(-a.number(), a.decimals());
  else
    out = a;
  return true;
}

bool arithmetic(Op op, const Value& a, const Value& b, int min_dec, Value& out, Failure& why) {
  if (a.is_null() || b.is_null()) return out = Value(), true;
  if (op == Op::Add) return add(a, b, out, why);
  if (op == Op::Sub) return subtract(a, b, out, why);
  if (!a.is_number() || !b.is_number()) return mismatch(why);
  double x = a.number(), y = b.number();
  switch (op) {
    case Op::Mul:
      return finite(x * y, out, sum_decimals(a, b), why);
    case Op::Div:
      if (y == 0) return why.set(err::kDivisionByZero);
      // 1 / 4 with min_dec 2 carries 2 decimals, though both operands have 0.
      return finite(x / y, out, std::max(min_dec, max_decimals(a, b)), why);
    case Op::Mod:
      if (y == 0) return why.set(err::kDivisionByZero);
      return finite(modulus(x, y), out, max_decimals(a, b), why);
    case Op::Pow: {
      double r = std::pow(x, y);
      // A negative base with a fractional exponent gives NaN, a bad argument; an infinite power is
      // left to finite() as overflow.
      if (std::isnan(r)) return why.set(err::kBadArgument);
      return finite(r, out, std::max(min_dec, max_decimals(a, b)), why);
    }
    default:
      return mismatch(why);
  }
}

// False means the types have no common order, and `result` is then untouched.
bool order(const Value& a, const Value& b, TextMatch m, int& result) {
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.is_text() && b.is_text())
    result = compare_text(a.text(), b.text(), m);
  else if (a.is_number() && b.is_number())
    result = sign(a.number(), b.number());
  else if (a.is_date() && b.is_date())
    result = sign(a.date(), b.date());
  else if ((a.is_date() || a.is_datetime()) && (b.is_date() || b.is_datetime()))
    result = sign(a.datetime(), b.datetime());
  else if (a.is_logical() && b.is_logical())
    result = sign(a.logical(), b.logical());
  else
    return false;
  return true;
}

bool comparison(Op op, const Value& a, const Value& b, bool exact, Value& out, Failure& why) {
  if (a.is_null() || b.is_null()) return out = Value(), true;
  if (op == Op::Contains) {
    if (!a.is_text() || !b.is_text()) return mismatch(why);
    // The right operand is searched for the left. find() would place an empty text at 0, so the
    // first test makes it false.
    out = Value(!a.text().empty() && b.text().find(a.text()) != std::string::npos);
    return true;
  }
  // `exact` matters only to texts, and ExactEq ignores it.
  TextMatch m = op == Op::ExactEq ? TextMatch::Exact
                : exact           ? TextMatch::Padded
                                  : TextMatch::Prefix;
  int c = 0;
  if (!order(a, b, m, c)) return mismatch(why);
  bool r = false;
  switch (op) {
    case Op::Eq:
    case Op::ExactEq:
      r = c == 0;
      break;
    case Op::Ne:
      r = c != 0;
      break;
    case Op::Lt:
      r = c < 0;
      break;
    case Op::Le:
      r = c <= 0;
      break;
    case Op::Gt:
      r = c > 0;
      break;
    case Op::Ge:
      r = c >= 0;
      break;
    default:
      return mismatch(why);
  }
  out = Value(r);
  return true;
}

}  // namespace qel::expr
