#include "data/library/text_functions.h"

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::data {

std::string fun_pth(std::string_view pth) {
  std::string p = text::alltrim(pth);
  if (!p.empty() && p.back() != '\\') p += '\\';
  return p;
}

std::string ind_end(std::string_view tekst) {
  size_t at = tekst.rfind('\\');
  return std::string(at == std::string_view::npos ? tekst : tekst.substr(at + 1));
}

std::string strzero(double liczba, int z1, int z2) {
  std::string s = text::str(liczba, z1, z2);
  for (char& c : s) {
    if (c != ' ') break;
    c = '0';
  }
  return s;
}

std::string transzero(double p_liczba, std::string_view p_forma) {
  if (p_liczba == 0) return std::string(text::length(p_forma), ' ');
  return text::transform(Value(p_liczba), p_forma);
}

int dni_mies(int rr, int mm) {
  // The first of the following month, one day back.
  int y = rr, m = mm + 1;
  while (m > 12) m -= 12, ++y;
  while (m < 1) m += 12, --y;
  auto first = Date::from_ymd(y, m, 1);
  if (!first) return 0;
  return first->plus_days(-1).day();
}

}  // namespace qel::data
