// Hand-made *.MEM bytes for the tests, built straight from the documented
// entry layout (not from the writer), so that reader and writer are each
// checked against the layout itself.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qel::vars::testing {

inline std::string le16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string dbl(double d) {
  uint64_t b = std::bit_cast<uint64_t>(d);
  std::string s;
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((b >> (8 * i)) & 0xFF));
  return s;
}

// One entry: `name` as raw bytes (upper case), type letter, bytes 16/17, the
// byte-25 mark, then `value`. Names over ten bytes go to the long-name record
// with an empty name field and a lower-case letter (the NULL marker has none).
inline std::string entry(std::string_view name, char type, std::string_view value, uint8_t b16 = 0,
                         uint8_t b17 = 0, uint8_t mark = 0x03) {
  std::string h(32, '\0');
  const bool is_long = name.size() > 10;
  if (!is_long) std::memcpy(h.data(), name.data(), name.size());
  h[11] = is_long && type >= 'A' && type <= 'Z' ? static_cast<char>(type - 'A' + 'a') : type;
  h[16] = static_cast<char>(b16);
  h[17] = static_cast<char>(b17);
  h[25] = static_cast<char>(mark);
  if (is_long) h += le16(static_cast<uint32_t>(name.size())) + std::string(name);
  return h + std::string(value);
}

inline std::string c_entry(std::string_view name, std::string_view bytes, uint8_t mark = 0x03) {
  const uint32_t len = static_cast<uint32_t>(bytes.size() + 1);
  return entry(name, 'C', std::string(bytes) + '\0', len & 0xFF, len >> 8, mark);
}

inline const std::string kEnd = "\x1A";

}  // namespace qel::vars::testing
