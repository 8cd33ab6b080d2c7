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
