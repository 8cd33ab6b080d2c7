#include "shell/lib/scramble.h"

#include <cstdio>

#include "platform/text/format.h"
#include "shell/lib/win_text.h"

namespace qel::shell::lib {

std::string szyfr_c(std::string_view text, int n) {
  if (n < 1 || n > kScrambleMaxLength) return {};
  const std::string codes = win_bytes(text);
  std::string out;
  for (int i = 1; i <= n; ++i) {
    const auto at = static_cast<size_t>(i - 1);
    const int code = at < codes.size() ? static_cast<unsigned char>(codes[at]) : 0;
    char group[8];
    std::snprintf(group, sizeof group, "%04d", kScrambleBase - i - code);
    out += group;
  }
  return out;
}

std::string deszyfr_c(std::string_view digits, int n) {
  if (n < 1 || n > kScrambleMaxLength) return {};
  std::string codes;
  for (int i = 1; i <= n; ++i) {
    const auto at = static_cast<size_t>(i - 1) * 4;
    const double group = at < digits.size() ? text::val(digits.substr(at, 4)) : 0;
    const int code = kScrambleBase - static_cast<int>(group) - i;
    codes += static_cast<char>(code >= 0 && code <= 255 ? code : 0);
  }
  return from_win_bytes(codes);
}

}  // namespace qel::shell::lib
