// Little- and big-endian integers inside file bytes (DBF headers and
// records are LE; FPT headers and block headers are BE).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qel::store {

inline uint16_t get_le16(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | (u[1] << 8));
}
inline uint32_t get_le32(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} | (uint32_t{u[1]} << 8) | (uint32_t{u[2]} << 16) | (uint32_t{u[3]} << 24);
}
inline uint64_t get_le64(const char* p) {
  return uint64_t{get_le32(p)} | (uint64_t{get_le32(p + 4)} << 32);
}
inline uint32_t get_be32(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | uint32_t{u[3]};
}
inline uint16_t get_be16(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>((u[0] << 8) | u[1]);
}

// Bytes as the machine holds them in a word (one load, any alignment): for
// comparing and scanning bytes a word at a time, not for a file's integers.
inline uint64_t load_word64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline uint32_t load_word32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
inline uint16_t load_word16(const char* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

// a[0..n) == b[0..n), a word at a time: for the few bytes of a field or a
// key, where a call of memcmp costs more than the compare.
[[gnu::always_inline]] inline bool bytes_equal(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (n <= 16)
      return load_word64(a) == load_word64(b) && load_word64(a + n - 8) == load_word64(b + n - 8);
    for (size_t i = 0; i + 8 < n; i += 8)
      if (load_word64(a + i) != load_word64(b + i)) return false;
    return load_word64(a + n - 8) == load_word64(b + n - 8);
  }
  if (n >= 4)
    return load_word32(a) == load_word32(b) && load_word32(a + n - 4) == load_word32(b + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline void put_le16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v);
  p[1] = static_cast<char>(v >> 8);
}
inline void put_le32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}
inline void put_le64(char* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(v >> (8 * i));
}
inline void put_be32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (24 - 8 * i));
}
inline void put_be16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v >> 8);
  p[1] = static_cast<char>(v);
}

}  // namespace qel::store
