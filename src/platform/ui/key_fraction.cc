#include "platform/ui/key_fraction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/store/cdx/key_encoding.h"

namespace qel::ui {

namespace {

// Six bytes keep the number exact in a double.
constexpr size_t kBytes = 6;

size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

double bytes_at(std::string_view s, size_t from) {
  double v = 0;
  for (size_t i = from; i < from + kBytes; ++i)
    v = v * 256 + (i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
  return v;
}

constexpr size_t kNumericKey = 8;
// Digits a double holds exactly.
constexpr size_t kMaxDigits = 15;

// A right-aligned whole number (STR() keys): blanks or zeros, then digits to
// the end. Read as bytes, the digits' gaps send most guesses to one end.
bool number_tail(std::string_view s, double& v) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size() || s.size() - i > kMaxDigits) return false;
  v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  return true;
}

bool number_ends(std::string_view first, std::string_view last, size_t c, double& a, double& b) {
  return first.size() == last.size() && number_tail(first.substr(c), a) &&
         number_tail(last.substr(c), b) && a != b;
}

bool numeric_ends(std::string_view first, std::string_view last, bool numeric) {
  return numeric && first.size() == kNumericKey && last.size() == kNumericKey;
}

}  // namespace

double key_fraction(std::string_view first, std::string_view last, std::string_view key,
                    bool numeric) {
  if (numeric_ends(first, last, numeric) && key.size() == kNumericKey) {
    const double a = cdx::decode_numeric_key(first), b = cdx::decode_numeric_key(last);
    if (a == b) return 0;
    return std::clamp((cdx::decode_numeric_key(key) - a) / (b - a), 0.0, 1.0);
  }
  const size_t c = common_prefix(first, last);
  double na = 0, nb = 0, nk = 0;
  if (number_ends(first, last, c, na, nb) && key.size() == first.size() &&
      key.substr(0, c) == first.substr(0, c) && number_tail(key.substr(c), nk))
    return std::clamp((nk - na) / (nb - na), 0.0, 1.0);
  const double a = bytes_at(first, c), b = bytes_at(last, c);
  if (a == b) return 0;
  // A key that leaves the common beginning lies past one of the ends.
  const int side = key.substr(0, c).compare(first.substr(0, c));
  if (side != 0) return (side < 0) == (a < b) ? 0.0 : 1.0;
  return std::clamp((bytes_at(key, c) - a) / (b - a), 0.0, 1.0);
}

std::string key_at_fraction(std::string_view first, std::string_view last, double fraction,
                            bool numeric) {
  if (numeric_ends(first, last, numeric)) {
    const double a = cdx::decode_numeric_key(first), b = cdx::decode_numeric_key(last);
    return cdx::numeric_key(a + std::clamp(fraction, 0.0, 1.0) * (b - a));
  }
  const size_t c = common_prefix(first, last);
  double na = 0, nb = 0;
  if (number_ends(first, last, c, na, nb)) {
    const double n = std::floor(na + std::clamp(fraction, 0.0, 1.0) * (nb - na));
    std::string digits = std::to_string(static_cast<long long>(std::max(n, 0.0)));
    const size_t width = first.size() - c;
    const char pad = first[c] == '0' || last[c] == '0' ? '0' : ' ';
    if (digits.size() < width) digits.insert(0, width - digits.size(), pad);
    return std::string(first.substr(0, c)) + digits.substr(0, width);
  }
  const double a = bytes_at(first, c), b = bytes_at(last, c);
  double v = std::floor(a + std::clamp(fraction, 0.0, 1.0) * (b - a));
  std::string out(first.substr(0, c));
  std::string tail(kBytes, '\0');
  for (size_t i = kBytes; i-- > 0;) {
    tail[i] = static_cast<char>(static_cast<uint8_t>(std::fmod(v, 256)));
    v = std::floor(v / 256);
  }
  out += tail;
  out.resize(std::max(first.size(), last.size()), '\0');
  return out;
}

}  // namespace qel::ui
