// UTF-8 decoding and encoding shared by the text module. Decoding never
// fails: a malformed sequence (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short) reads as one U+FFFD covering its maximal
// invalid prefix, so every byte string splits into characters the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qel::text::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the character starting at `pos` and moves `pos` past it (at least one byte).
char32_t decode(std::string_view s, size_t& pos);
// No byte of p[0..8) has its high bit set: eight ASCII characters, which
// the counting walks take at once.
inline bool ascii8(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return (w & 0x8080808080808080ULL) == 0;
}
// No byte of p[0..n) has its high bit set: sixteen a step, the last eight
// in one load that may overlap.
inline bool ascii(const char* p, size_t n) {
  uint64_t any = 0;
  auto word = [](const char* q) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    return w;
  };
  if (n >= 8) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) any |= word(p + i) | word(p + i + 8);
    if (i + 8 <= n) any |= word(p + i), i += 8;
    if (i < n) any |= word(p + n - 8);
  } else {
    for (size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  }
  return (any & 0x8080808080808080ULL) == 0;
}
// Byte offset where the character after the one at `pos` starts.
inline size_t next(std::string_view s, size_t pos) {
  if (static_cast<unsigned char>(s[pos]) < 0x80) return pos + 1;
  decode(s, pos);
  return pos;
}
// Byte offset of the start of character number `n` (s.size() when there are fewer).
size_t offset_of(std::string_view s, size_t n);
// Appends `c` in UTF-8 (surrogates and out-of-range values as U+FFFD).
void append(std::string& out, char32_t c);

}  // namespace qel::text::utf8
