#include "shell/lib/barcodes.h"

#include "platform/core/context.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

// Set A codes of the digits; set B is set C reversed, set C is set A inverted.
constexpr const char* kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of digits 2 … 7 of an EAN-13 by its first digit: A or B.
constexpr const char* kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

int digit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string set_a(char c) {
  return kSetA[digit(c)];
}

std::string set_c(char c) {
  std::string s = set_a(c);
  for (char& m : s) m = m == '0' ? '1' : '0';
  return s;
}

std::string set_b(char c) {
  std::string s = set_c(c);
  return std::string(s.rbegin(), s.rend());
}

void remember(Context& cx, const BarPattern& p) {
  if (!p.modules.empty() && cx.vars) cx.vars->set("glob_bar", Value(p.code));
}

}  // namespace

std::string k_sum(std::string_view digits) {
  if (digits.size() != 7 && digits.size() != 12) return "!";
  int odd = 0, even = 0;
  for (size_t i = 0; i < digits.size(); ++i) (i % 2 == 0 ? odd : even) += digit(digits[i]);
  const int sum = digits.size() == 12 ? odd + 3 * even : 3 * odd + even;
  return std::string(1, static_cast<char>('0' + (10 - sum % 10) % 10));
}

BarPattern ean8(std::string_view digits) {
  if (digits.size() != 7 && digits.size() != 8) return {};
  BarPattern p;
  p.code = std::string(digits) + (digits.size() == 7 ? k_sum(digits) : "");
  p.modules = "101";
  for (int i = 0; i < 4; ++i) p.modules += set_a(p.code[static_cast<size_t>(i)]);
  p.modules += "01010";
  for (int i = 4; i < 8; ++i) p.modules += set_c(p.code[static_cast<size_t>(i)]);
  p.modules += "101";
  return p;
}

BarPattern ean13(std::string_view digits) {
  if (digits.size() != 12 && digits.size() != 13) return {};
  BarPattern p;
  p.code = std::string(digits) + (digits.size() == 12 ? k_sum(digits) : "");
  const char* parity = kParity[digit(p.code[0])];
  p.modules = "101";
  for (int i = 1; i < 7; ++i) {
    const char c = p.code[static_cast<size_t>(i)];
    p.modules += parity[i - 1] == 'A' ? set_a(c) : set_b(c);
  }
  p.modules += "01010";
  for (int i = 7; i < 13; ++i) p.modules += set_c(p.code[static_cast<size_t>(i)]);
  p.modules += "101";
  return p;
}

std::string gen_ean8(Context& cx, std::string_view digits) {
  BarPattern p = ean8(digits);
  remember(cx, p);
  return p.modules;
}

std::string gen_ean13(Context& cx, std::string_view digits) {
  BarPattern p = ean13(digits);
  remember(cx, p);
  return p.modules;
}

bool check_ean(std::string_view digits) {
  if (digits.size() != 8 && digits.size() != 13) return false;
  return k_sum(digits.substr(0, digits.size() - 1))[0] == digits.back();
}

}  // namespace qel::shell::lib
