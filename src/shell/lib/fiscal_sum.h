// The control sum that ends the body of a fiscal printer's command frame:
// 255 combined by exclusive or with every one-byte code of the body, as two
// upper-case hexadecimal digits. The callers have reduced Polish letters to
// plain ones before, so the codes are those of the body as held.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::shell::lib {

// The body followed by its control sum.
std::string cnv_fisk(std::string_view line);
int64_t numxor(int64_t l1, int64_t l2);
// 0 … 255 as two upper-case hexadecimal digits, high half first; two blanks otherwise.
std::string btoh(int64_t byte);

}  // namespace qel::shell::lib
