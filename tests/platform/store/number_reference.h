// The plain reading of a numeric field's bytes that the readers are checked
// against: blanks and NULs trimmed, a leading '+' dropped, then from_chars.
#pragma once
#include <charconv>
#include <string>

namespace qel::store {

inline double reference(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\0')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\0')) --b;
  if (a < b && s[a] == '+') ++a;
  double v = 0;
  if (a < b) std::from_chars(s.data() + a, s.data() + b, v);
  return v;
}

}  // namespace qel::store
