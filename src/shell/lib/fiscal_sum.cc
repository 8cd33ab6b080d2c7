#include "shell/lib/fiscal_sum.h"

#include "shell/lib/win_text.h"

namespace qel::shell::lib {

std::string cnv_fisk(std::string_view line) {
  int64_t sum = 255;
  for (unsigned char b : win_bytes(line)) sum = numxor(sum, b);
  return std::string(line) + btoh(sum);
}

int64_t numxor(int64_t l1, int64_t l2) {
  return l1 ^ l2;
}

std::string btoh(int64_t byte) {
  if (byte < 0 || byte > 255) return "  ";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 15]};
}

}  // namespace qel::shell::lib
