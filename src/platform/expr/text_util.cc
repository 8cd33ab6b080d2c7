/*
 * Steps through UTF-8 text one character at a time. char_size alone decides how many bytes a step
 * takes, and the offset and counting helpers loop on it, so byte offsets and character positions
 * agree among them.
 */
#include "platform/expr/text_util.h"

#include <algorithm>

namespace qel::expr {

// Needs i < s.size(). The result is then at least 1, which is what makes the loops that add it to
// an offset end.
size_t char_size(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  n = std::min(n, s.size() - i);
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::vector<size_t> char_starts(std::string_view s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.size(); i += char_size(s, i)) out.push_back(i);
  return out;
}

size_t byte_of_char(std::string_view s, size_t n) {
  size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += char_size(s, i);
  return i;
}

size_t chars_in(std::string_view s, size_t bytes) {
  size_t n = 0;
  for (size_t i = 0; i < bytes && i < s.size(); i += char_size(s, i)) ++n;
  return n;
}

std::string name_upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string name_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

size_t find_nth(std::string_view what, std::string_view in, int64_t occurrence, bool from_right) {
  if (what.empty() || occurrence < 1) return 0;
  size_t pos = from_right ? in.size() : 0;
  for (int64_t k = 0; k < occurrence; ++k) {
    if (from_right) {
      // Without this, pos - 1 would wrap around and rfind would start again from the end.
      if (pos == 0) return 0;
      pos = in.rfind(what, pos - 1);
    } else {
      // Moves on by one byte, so matches may overlap: "aa" occurs three times in "aaaa".
      pos = in.find(what, k == 0 ? 0 : pos + 1);
    }
    if (pos == std::string_view::npos) return 0;
  }
  return chars_in(in, pos) + 1;
}

}  // namespace qel::expr
