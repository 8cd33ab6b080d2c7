/*
 * Finds a goods' DEW row, fills its empty currencies from waluta, and only then lets tp pick the
 * column, so even a plain read can write to the row. An unknown tp gives an empty string, not the
 * three blanks of a missing row.
 */
#include "trade/documents/currency_columns.h"

#include "platform/text/format.h"

namespace qel::trade {
namespace {

bool blank(const std::string& s) {
  // An empty string is blank too: the search finds nothing in it.
  return s.find_first_not_of(' ') == std::string::npos;
}

void fill_currencies(store::Session& s) {
  const Value wl = val(s, "DEW", "waluta");
  Fields f;
  for (const char* c : {"waluta_r", "waluta_h"})
    if (blank(txt(s, "DEW", c))) f.emplace_back(c, wl);
  if (!f.empty()) s.replace("DEW", f);
}

}  // namespace

std::string test_dew(Context& cx, double ind, const std::string& tp) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!seek_index(s, "DEW", ind)) return "   ";
  fill_currencies(s);
  const auto amount = [&](const char* f) {
    return text::transform(Value(num(s, "DEW", f)), "99999999.99");
  };
  if (tp == "TR") return txt(s, "DEW", "taryfa");
  if (tp == "CT") return amount("cenat");
  if (tp == "WLT") return txt(s, "DEW", "waluta");
  if (tp == "CH") return amount("cenah");
  if (tp == "WLH") return txt(s, "DEW", "waluta_h");
  if (tp == "CR") return amount("cenar");
  if (tp == "WLR") return txt(s, "DEW", "waluta_r");
  if (tp == "ST") return txt(s, "DEW", "status");
  return "";
}

}  // namespace qel::trade
