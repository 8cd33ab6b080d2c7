// EAN-8 and EAN-13 as the published standard (GS1, ISO/IEC 15420) gives
// them: the check digit, the left-hand code sets A and B chosen by the
// parity pattern of an EAN-13's first digit, the right-hand set C and the
// guard patterns. A bar pattern is a text of "0" and "1", one per module:
// 67 for EAN-8, 95 for EAN-13.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// The check digit of 7 or 12 digits as one character ("!" for another
// length); a character that is not a digit counts as 0.
std::string k_sum(std::string_view digits);

// A pattern and the full code it stands for (check digit included).
struct BarPattern {
  std::string modules;  // empty when the digits had the wrong length
  std::string code;
};

// 7 digits get their check digit, 8 are drawn as they stand (the last not tested).
BarPattern ean8(std::string_view digits);
// 12 digits get their check digit, 13 are drawn as they stand.
BarPattern ean13(std::string_view digits);

// gen_ean8 / gen_ean13: the pattern; glob_bar receives the full code when
// the length was right and keeps its value otherwise.
std::string gen_ean8(Context& cx, std::string_view digits);
std::string gen_ean13(Context& cx, std::string_view digits);

// Whether the last of 8 or 13 digits is their check digit.
bool check_ean(std::string_view digits);

}  // namespace qel::shell::lib
