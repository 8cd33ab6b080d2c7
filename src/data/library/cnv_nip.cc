#include "data/library/cnv_nip.h"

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
