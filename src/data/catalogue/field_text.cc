#include "data/catalogue/field_text.h"

#include <cctype>
#include <string>

namespace qel::data {

namespace {

// Leading digits of a part, as VAL reads them: "12" 12, "" 0, "2,1" 2.
int leading_number(const std::string& s) {
  int n = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (n < 100000) n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::optional<store::FieldDef> parse_field_text(std::string_view text) {
  std::string parts[4];
  int at = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if ((c == ',' || c == '.') && at < 3) {
      ++at;
      continue;
    }
    parts[at] += c;
  }
  if (parts[0].empty() || parts[1].empty()) return std::nullopt;
  store::FieldDef f;
  for (char c : parts[0].substr(0, 10))
    f.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
  f.len = leading_number(parts[2]);
  f.dec = leading_number(parts[3]);
  return f;
}

}  // namespace qel::data
