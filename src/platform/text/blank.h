// Whether a field's text is spaces only (a field left blank), looked at
// eight bytes at a time: postings ask it of several fields of every line.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qel::text {

inline bool all_spaces(std::string_view t) {
  constexpr uint64_t kSpaces = 0x2020202020202020ULL;
  size_t i = 0;
  for (uint64_t w; i + 8 <= t.size(); i += 8) {
    std::memcpy(&w, t.data() + i, 8);
    if (w != kSpaces) return false;
  }
  for (; i < t.size(); ++i)
    if (t[i] != ' ') return false;
  return true;
}

}  // namespace qel::text
