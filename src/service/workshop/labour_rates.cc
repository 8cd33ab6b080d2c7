/*
 * Keeps the labour rates in program variables named after one-character codes, with WSKC.MEM as
 * their store. Reading and saving both declare the variables and load the file first, then copy
 * between them and a RateTable. labour_rate reads the variables only and never the file, so it
 * sees whatever was last loaded or set.
 */
#include "service/workshop/labour_rates.h"

#include <cctype>
#include <cmath>

#include "platform/core/context.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "service/workshop/side_settings.h"

namespace qel::service {

namespace {

// Gives each variable an empty start value, so a code absent from the file reads as 0 or as empty
// text. Variables that already exist are left alone.
void declare_rates(Context& cx) {
  for (int i = 0; i < kRateCodes; ++i) {
    declare_if_missing(cx, rate_var(rate_code(i)), Value(0.0, 2));
    declare_if_missing(cx, rate_text_var(rate_code(i)), Value(""));
  }
  for (char t : kRateOrderTypes) declare_if_missing(cx, default_var(t), Value(""));
  declare_if_missing(cx, "lista_stawek", Value(rate_code_list()));
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1235 and then 12.35.
double round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

}  // namespace

char rate_code(int pos) {
  // Positions 0 to 9 give the digits and later ones the capital letters: 10 + 55 = 65, which is
  // 'A'.
  return static_cast<char>(pos < 10 ? '0' + pos : pos + 55);
}

std::string rate_code_list() {
  std::string s;
  for (int i = 0; i < kRateCodes; ++i) s += rate_code(i);
  return s;
}

std::string rate_var(char code) {
  return std::string("wskc_") + code;
}
std::string rate_text_var(char code) {
  return std::string("wskc_n") + code;
}
std::string default_var(char order_type) {
  // The order type is put in lower case, so 'G' gives "wskc_zg".
  return std::string("wskc_z") + static_cast<char>(std::tolower(order_type));
}

RateTable read_rates(Context& cx) {
  declare_rates(cx);
  read_side_group(cx, "WSKC.MEM");
  RateTable t;
  for (int i = 0; i < kRateCodes; ++i) {
    RateRow& r = t.rows[i];
    r.code = rate_code(i);
    r.rate = vars::var_num(cx, rate_var(r.code));
    r.opis = vars::var_text(cx, rate_text_var(r.code));
  }
  for (size_t i = 0; i < kRateOrderTypes.size(); ++i)
    t.defaults[i] = vars::var_text(cx, default_var(kRateOrderTypes[i]));
  return t;
}

bool save_rates(Context& cx, const RateTable& t) {
  declare_rates(cx);
  // The file is loaded before the new values are set; loading it afterwards would put the old
  // rates back over them.
  read_side_group(cx, "WSKC.MEM");
  for (const RateRow& r : t.rows) {
    vars::set_var(cx, rate_var(r.code), Value(round2(r.rate), 2));
    vars::set_var(cx, rate_text_var(r.code), Value(r.opis));
  }
  for (size_t i = 1; i < kRateOrderTypes.size(); ++i)
    vars::set_var(cx, default_var(kRateOrderTypes[i]), Value(t.defaults[i]));
  return write_side_group(cx, "WSKC.MEM", "wskc_*");
}

bool may_edit_rates(const Context& cx) {
  // One of the letters A or D anywhere in has_status is enough.
  return vars::var_text(cx, "has_status").find_first_of("AD") != std::string::npos;
}

double labour_rate(const Context& cx, const std::string& line_code, const std::string& order_code) {
  const std::string valid = vars::var_text(cx, "lista_stawek", rate_code_list());
  auto usable = [&](const std::string& c) {
    return c.size() == 1 && c != " " && valid.find(c) != std::string::npos;
  };
  // A usable line code wins over the order's: line "3" reads wskc_3, while an empty, blank, longer
  // or unlisted one falls back to order_code. That code must be one character long, or the rate is
  // 0.
  const std::string& code = usable(line_code) ? line_code : order_code;
  if (code.size() != 1) return 0;
  return vars::var_num(cx, rate_var(code[0]));
}

}  // namespace qel::service
