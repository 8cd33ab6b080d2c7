// Lines of the two order file kinds the workstation tests read: a partner
// file record of goods `ind` for order `order`, and a central order file of
// one line with its check row.
#pragma once
#include <string>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/checksums.h"

namespace qel::trade::testing {

inline std::string keb_line(int order, double ind) {
  std::string f[41];
  f[0] = "\"P/" + std::to_string(order) + "\"";
  f[3] = "20240301";
  f[13] = "501";
  f[15] = "\"Hurt\"";
  f[17] = "\"Radom\"";
  f[20] = text::number_text(ind);
  f[23] = "\"TOWAR\"";
  f[28] = "1";
  f[29] = "5.00";
  std::string out;
  for (int i = 0; i < 41; ++i) out += (i ? "|" : "") + f[i];
  return out + "\r\n";
}

inline std::string zmc_file(const std::string& code, double ind = 0) {
  const std::string row = "000001|" + text::pad_right(code, 20) + "|" + text::pad_right("", 50) +
                          "|" + text::str(1, 10, 3) + "|" + text::str(2, 12, 2) + "|1|" +
                          text::str(ind, 8);
  return row + "\r\n" + shell::lib::check_row(1, shell::lib::row_sum(text::rtrim(row))) + "\r\n";
}

}  // namespace qel::trade::testing
