// The parts catalogue's answer file ew<order>.txt (and an XFR list read the
// same way): one part per line after a header line, fields separated by
// "|", a field in double quotes taken without them, each cut to its width.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qel::service {

struct EpcLine {
  std::string kod;  // 20: the flag and the part code
  std::string nazwa;
  double ilosc = 0;  // a whole number
  std::string info1, info2, info3;
};

// Every line of `text` (UTF-8) after the first; `lines` counts all lines read,
// the header included.
std::vector<EpcLine> parse_epc_answer(std::string_view text, int* lines = nullptr);

// The VIN the catalogue client is given: 17 letters and digits.
bool valid_vin(std::string_view vin);

}  // namespace qel::service
