#include "platform/text/utf8.h"

namespace qel::text::utf8 {
namespace {

bool is_cont(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

char32_t decode(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int len = 0;
  char32_t c = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    ++pos;
    return kReplacement;
  }
  size_t p = pos + 1;
  for (int i = 1; i < len; ++i, ++p) {
    if (p >= s.size()) break;
    const auto b = static_cast<unsigned char>(s[p]);
    if (i == 1 ? (b < lo || b > hi) : !is_cont(b)) break;
    c = (c << 6) | (b & 0x3F);
    if (i == len - 1) {
      pos = p + 1;
      return c;
    }
  }
  pos = p;  // the valid prefix read so far is one replaced character
  return kReplacement;
}

size_t offset_of(std::string_view s, size_t n) {
  size_t pos = 0;
  while (n > 0 && pos < s.size()) {
    // Eight ASCII bytes are eight characters: most text, and every field
    // cut to its width, is walked a word at a time.
    if (s.size() - pos >= 8 && ascii8(s.data() + pos)) {
      if (n <= 8) return pos + n;
      pos += 8;
      n -= 8;
      continue;
    }
    pos = next(s, pos);
    --n;
  }
  return pos;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace qel::text::utf8
