#include "shell/lib/accounts.h"

#include "platform/text/codepage.h"

namespace qel::shell::lib {
namespace {

// Characters from..to (1-based, inclusive) of the account.
std::string part(std::string_view account, size_t from, size_t to) {
  return text::substr(account, from - 1, to - from + 1);
}

bool deep_enough(std::string_view account, size_t pattern_len) {
  if (pattern_len == 3) return part(account, 5, 15) == "0000-000000";
  if (pattern_len == 8) {
    for (char c : part(account, 10, 15))
      if (c != '0' && c != '-') return false;
    return part(account, 5, 8) != "0000";
  }
  return part(account, 5, 15) != "0000-000000" && part(account, 10, 15) != "000000";
}

}  // namespace

std::string fill_knt(std::string_view account) {
  std::string out = text::pad_right(account, kAccountWidth);
  // Positions are bytes here: account numbers are digits, blanks and dashes.
  for (size_t i = 0; i < out.size() && i < kAccountWidth; ++i) {
    if (i == 3 || i == 8) {
      out[i] = '-';
    } else if (out[i] == ' ') {
      out[i] = '0';
    }
  }
  return out;
}

bool test_zgod(std::string_view account, std::string_view pattern, bool strict) {
  const std::string pat = text::rtrim(pattern);
  const size_t len = text::length(pat);
  if (strict && !deep_enough(account, len)) return false;
  const size_t n = std::min(len, kAccountWidth);
  for (size_t i = 0; i < n; ++i) {
    const std::string p = text::substr(pat, i, 1);
    if (p == "?" || (p == "-" && (i == 3 || i == 8))) continue;
    if (p != text::substr(account, i, 1)) return false;
  }
  return true;
}

}  // namespace qel::shell::lib
