#include "platform/store/field.h"
#include "platform/text/ascii_case.h"

#include <cctype>
#include <sstream>

namespace qel::store {

bool parse_field_line(const std::string& line, FieldDef& out) {
  std::vector<std::string> parts;
  std::stringstream ss(line);
  std::string p;
  while (std::getline(ss, p, ',')) {
    size_t a = p.find_first_not_of(' '), b = p.find_last_not_of(' ');
    parts.push_back(a == std::string::npos ? "" : p.substr(a, b - a + 1));
  }
  if (parts.size() < 3 || parts[0].empty() || parts[0].size() > 10 || parts[1].size() != 1)
    return false;
  FieldDef f;
  f.name = text::upper_ascii(parts[0]);
  f.type = text::upper_ascii(parts[1][0]);
  try {
    f.len = std::stoi(parts[2]);
    f.dec = parts.size() > 3 && !parts[3].empty() ? std::stoi(parts[3]) : 0;
  } catch (...) {
    return false;
  }
  if (f.len <= 0 || f.dec < 0) return false;
  out = f;
  return true;
}

}  // namespace qel::store
