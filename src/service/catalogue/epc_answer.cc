/*
 * Splits the answer text at line ends and bars and passes the pieces through one helper that
 * trims, unquotes and cuts them; the VIN check stands apart and looks at what is asked, not at
 * what came back.
 */
#include "service/catalogue/epc_answer.h"

#include <sstream>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::service {

namespace {

// A field the line does not have comes back empty, so a short line still gives a full record.
// Blanks outside the quotes go, those inside stay, and the width counts after the quotes are off.
std::string field(const std::vector<std::string>& f, size_t i, size_t width) {
  if (i >= f.size()) return {};
  std::string v = text::alltrim(f[i]);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return text::left(v, width);
}

}  // namespace

std::vector<EpcLine> parse_epc_answer(std::string_view text, int* lines) {
  std::vector<EpcLine> out;
  std::istringstream in{std::string(text)};
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n++ == 0) continue;  // the header
    std::vector<std::string> f;
    size_t from = 0;
    // At most six fields are taken and text after a sixth bar is dropped; "a|b" gives two.
    while (f.size() < 6) {
      const size_t bar = line.find('|', from);
      f.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    EpcLine l;
    l.kod = text::pad_right(field(f, 0, 20), 20);
    l.nazwa = text::rtrim(field(f, 1, 50));
    // The cast cuts towards zero, so "2.7" becomes 2.
    l.ilosc = static_cast<double>(static_cast<long long>(text::val(field(f, 2, 10))));
    l.info1 = text::rtrim(field(f, 3, 50));
    l.info2 = text::rtrim(field(f, 4, 50));
    l.info3 = text::rtrim(field(f, 5, 50));
    out.push_back(l);
  }
  if (lines) *lines = n;
  return out;
}

bool valid_vin(std::string_view vin) {
  if (vin.size() != 17) return false;
  // The unsigned type matters: isalnum is undefined for a negative char.
  for (unsigned char c : vin)
    if (!std::isalnum(c)) return false;
  return true;
}

}  // namespace qel::service
