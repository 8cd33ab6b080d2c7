// Character-level helpers over UTF-8 text for the text functions: where
// each character starts, and searches that answer in character positions.
// Invalid bytes count as one character each, so no input runs past its end.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qel::expr {

// Length in bytes of the character starting at `s[i]`.
size_t char_size(std::string_view s, size_t i);
// Byte offsets where each character starts.
std::vector<size_t> char_starts(std::string_view s);
// Byte offset of the `n`-th character (0-based); s.size() when beyond.
size_t byte_of_char(std::string_view s, size_t n);
// Number of characters in the first `bytes` bytes.
size_t chars_in(std::string_view s, size_t bytes);

// 1-based character position of the `occurrence`-th `what` in `in` (from the
// right when `from_right`); 0 when absent or `what` is empty.
size_t find_nth(std::string_view what, std::string_view in, int64_t occurrence, bool from_right);

// Names of the language are ASCII and compare without regard to case.
std::string name_upper(std::string_view s);
std::string name_lower(std::string_view s);

// The largest text a function may build (the platform's own limit).
inline constexpr size_t kMaxText = 16777184;

}  // namespace qel::expr
