// Short byte compares a word at a time, for the field bytes and names of a
// record compared row after row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qel::trade::bytes {

inline uint64_t word8(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

inline uint32_t word4(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// a[0..n) == b[0..n), a word at a time: the fields compared are a few bytes.
[[gnu::always_inline]] inline bool same(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (word8(a + i) != word8(b + i)) return false;
    return word8(a + n - 8) == word8(b + n - 8);
  }
  if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace qel::trade::bytes
