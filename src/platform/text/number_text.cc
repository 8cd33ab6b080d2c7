// Fixed-point text of numbers: N/F field text, STR(), VAL() and the
// unpadded form. Uses to_chars only (no locale, no streams): hot path.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/text/fixed_slot.h"
#include "platform/text/format.h"
#include "platform/text/scaled_round.h"

namespace qel::text {
namespace {

constexpr int kMaxDecimals = 18;

constexpr uint64_t kScale[] = {1ULL,
                               10ULL,
                               100ULL,
                               1000ULL,
                               10000ULL,
                               100000ULL,
                               1000000ULL,
                               10000000ULL,
                               100000000ULL,
                               1000000000ULL,
                               10000000000ULL,
                               100000000000ULL,
                               1000000000000ULL,
                               10000000000000ULL,
                               100000000000000ULL,
                               1000000000000000ULL,
                               10000000000000000ULL,
                               100000000000000000ULL,
                               1000000000000000000ULL};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits 00..99 at p, a pair a step: half the divisions of one a step.
void put_pair(char* p, unsigned d) {
  std::memcpy(p, kPairs + 2 * d, 2);
}

// n (1..32) bytes from `from`, in a few fixed-size moves that may overlap
// instead of a call of memcpy: a field's text is short.
void put_short(char* to, const char* from, size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

constexpr size_t kShort = 32;

// `v` already rounded, written with exactly `dec` decimals; negative zero as zero.
std::string plain_fixed(double v, int dec) {
  if (v == 0.0) v = 0.0;
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec);
  if (res.ec != std::errc()) return "*";
  return std::string(buf, res.ptr);
}

// Decimals needed to show `v` at 15 significant digits.
int needed_decimals(double v) {
  if (v == 0.0 || !std::isfinite(v)) return 0;
  char buf[32];
  *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14).ptr =
      '\0';
  int last = 15;  // significant digits without trailing zeros; digit i is buf[i == 0 ? 0 : i + 1]
  while (last > 1 && buf[last] == '0') --last;
  const int exp = std::atoi(buf + 17);
  const int dec = last - 1 - exp;
  return dec < 0 ? 0 : (dec > kMaxDecimals ? kMaxDecimals : dec);
}

}  // namespace

std::string number_text(double v, int dec) {
  if (!std::isfinite(v)) return "*";
  if (dec < 0) dec = needed_decimals(v);
  if (dec > kMaxDecimals) dec = kMaxDecimals;
  return plain_fixed(round_half(v, dec), dec);
}

bool fixed_into(double v, int width, int dec, char* out) {
  if (width <= 0) return true;
  const auto w = static_cast<size_t>(width);
  if (dec < 0) dec = 0;
  if (dec > kMaxDecimals) dec = kMaxDecimals;
  if (!std::isfinite(v)) {
    std::memset(out, '*', w);
    return false;
  }
  // Fields are written in bulk: the common value is put together from its
  // rounded digits instead of printing the rounded double.
  char buf[400];
  char* b;
  char* e;
  bool padded = false;  // [e - kShort, b) holds blanks
  if (uint64_t rounded; scaled_round(v, dec, rounded)) {
    uint64_t n = rounded;  // a local the compiler keeps in a register
    const bool minus = v < 0 && n != 0;  // a value rounded to zero has no sign
    char* q = buf + sizeof buf;
    std::memset(q - kShort, ' ', kShort);  // the padding of a short field, copied with it
    padded = true;
    e = q;
    if (dec > 0) {
      uint64_t f = n % kScale[dec];
      n /= kScale[dec];
      int i = dec;
      for (; i >= 2 && f > UINT32_MAX; i -= 2, f /= 100)
        put_pair(q -= 2, static_cast<unsigned>(f % 100));
      auto g = static_cast<uint32_t>(f);
      for (; i >= 2; i -= 2, g /= 100) put_pair(q -= 2, g % 100);
      if (i) *--q = static_cast<char>('0' + g);
      *--q = '.';
    }
    char* const point = q;  // where the whole part ends
    // Most whole parts fit 32 bits, whose division by 100 is the cheaper one.
    for (; n > UINT32_MAX; n /= 100) put_pair(q -= 2, static_cast<unsigned>(n % 100));
    auto m = static_cast<uint32_t>(n);
    for (; m >= 10; m /= 100) put_pair(q -= 2, m % 100);
    if (m != 0 || q == point) *--q = static_cast<char>('0' + m);  // "0.50" keeps its 0
    if (minus) *--q = '-';
    b = q;
  } else {
    double r = round_half(v, dec);
    if (r == 0.0) r = 0.0;  // negative zero as zero
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, dec);
    if (res.ec != std::errc()) {
      std::memset(out, '*', w);
      return false;
    }
    b = buf;
    e = res.ptr;
  }
  size_t len = static_cast<size_t>(e - b);
  // A fraction in a tight field loses its leading zero before it overflows (".50").
  if (len > w && dec > 0) {
    const bool minus = b[0] == '-';
    const size_t z = minus ? 1 : 0;
    if (len > z + 1 && b[z] == '0' && b[z + 1] == '.') {
      if (minus) b[1] = '-';
      ++b;
      --len;
    }
  }
  if (len > w) {
    std::memset(out, '*', w);
    return false;
  }
  if (padded && w <= kShort) {
    put_short(out, e - w, w);
    return true;
  }
  std::memset(out, ' ', w - len);
  std::memcpy(out + (w - len), b, len);
  return true;
}

std::string fixed(double v, int width, int dec) {
  if (width <= 0) return {};
  std::string t(static_cast<size_t>(width), ' ');
  fixed_into(v, width, dec, t.data());
  return t;
}

std::string str(double v, int width, int dec) {
  if (width <= 0) return {};
  for (int d = dec < 0 ? 0 : dec; d >= 0; --d) {
    std::string t = fixed(v, width, d);
    if (t[0] != '*') return t;
  }
  return std::string(width, '*');
}

double val(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  const size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  double r = 0.0;
  if (std::from_chars(s.data() + start, s.data() + i, r).ec != std::errc()) return 0.0;
  return neg ? -r : r;
}

}  // namespace qel::text
