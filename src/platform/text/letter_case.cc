// UPPER()/LOWER(): ASCII, Latin-1 and Latin Extended-A letters (which hold
// every letter of Windows-1250 and 852); other characters stay as they are.
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace qel::text {
namespace {

char32_t to_upper(char32_t c) {
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs: capital even, small odd, except the runs 0139-0148 and 0179-017E.
  if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177)) return c & ~1u;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  return c;
}

char32_t to_lower(char32_t c) {
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c | 1u;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  return c;
}

template <char32_t (*Map)(char32_t), char kFrom, char kTo>
std::string convert(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const char ch = s[pos];
    if (static_cast<unsigned char>(ch) < 0x80) {
      out.push_back(ch >= kFrom && ch <= kTo ? static_cast<char>(ch ^ 0x20) : ch);
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t c = utf8::decode(s, pos);
    if (c == utf8::kReplacement) {
      out.append(s.substr(start, pos - start));  // malformed bytes pass through untouched
    } else {
      utf8::append(out, Map(c));
    }
  }
  return out;
}

}  // namespace

std::string upper(std::string_view s) {
  return convert<to_upper, 'a', 'z'>(s);
}
std::string lower(std::string_view s) {
  return convert<to_lower, 'A', 'Z'>(s);
}

}  // namespace qel::text
