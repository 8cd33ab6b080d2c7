#include "data/library/cnv_nip.h"

#include <vector>

#include "platform/core/registry.h"

namespace qel::data {

std::string cnv_nip(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (keep && out.size() < kNipKeyWidth) out += c;
  }
  out.resize(kNipKeyWidth, ' ');
  return out;
}

}  // namespace qel::data

namespace qel::data {

void register_key_functions(Registry& r) {
  r.add("cnv_nip", [](Context&, std::vector<Value>& a) {
    return Value(cnv_nip(!a.empty() && a[0].is_text() ? a[0].text() : std::string()));
  });
}

}  // namespace qel::data
