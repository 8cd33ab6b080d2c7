#include "platform/ui/key_fraction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

}  // namespace

double key_fraction(std::string_view first, std::string_view last, std::string_view key) {
  const size_t c = common_prefix(first, last);
  const double a = bytes_at(first, c), b = bytes_at(last, c);
  if (a == b) return 0;
  // A key that leaves the common beginning lies past one of the ends.
  const int side = key.substr(0, c).compare(first.substr(0, c));
  if (side != 0) return (side < 0) == (a < b) ? 0.0 : 1.0;
  return std::clamp((bytes_at(key, c) - a) / (b - a), 0.0, 1.0);
}

std::string key_at_fraction(std::string_view first, std::string_view last, double fraction) {
  const size_t c = common_prefix(first, last);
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
