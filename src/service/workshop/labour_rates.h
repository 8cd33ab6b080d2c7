// The labour-rate table wskc_* of WSKC.MEM without its window: 24 rates per
// man-hour under one-character codes "0"-"9", "A"-"N", and the default code
// of each order type. The car-service side owns the file; a group nobody
// declared takes rates 0 and empty texts before the file is read.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kRateCodes = 24;

// The code at position 0..23: the digit, then the letter of code position + 55.
char rate_code(int pos);
// "0123456789ABCDEFGHIJKLMN", the codes a labour line may name.
std::string rate_code_list();

struct RateRow {
  char code = '0';
  double rate = 0;
  std::string opis;
};

// The order types in the window's order, with their default variables.
inline constexpr std::array<char, 6> kRateOrderTypes = {'P', 'S', 'G', 'C', 'B', 'K'};

struct RateTable {
  std::array<RateRow, kRateCodes> rows;
  std::array<std::string, 6> defaults;  // by kRateOrderTypes
};

// "wskc_<code>", "wskc_n<code>", "wskc_z<type>".
std::string rate_var(char code);
std::string rate_text_var(char code);
std::string default_var(char order_type);

// The opening: WSKC.MEM over the group (declared first where it is not).
RateTable read_rates(Context& cx);
// "Zapisz": the file read again, the rows and the defaults of S, G, C, B, K
// set (P stays as the file has it), every wskc_* written back.
bool save_rates(Context& cx, const RateTable& t);
// A manager or the administrator.
bool may_edit_rates(const Context& cx);

// The rate of a labour line: its own code when valid, else the order's.
double labour_rate(const Context& cx, const std::string& line_code, const std::string& order_code);

}  // namespace qel::service
