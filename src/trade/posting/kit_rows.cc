/*
 * Seeks the kit's first ZS row and copies rows until indeks changes or the file ends, so a
 * repeated component stays two rows.
 */
#include "trade/posting/kit_rows.h"

#include "platform/text/format.h"

namespace qel::trade {

std::vector<KitRow> kit_rows(store::Session& s, double kit) {
  std::vector<KitRow> out;
  if (!seek_in(s, "ZS", 1, Value(index_key(kit)))) return out;
  while (!s.eof("ZS") && num(s, "ZS", "indeks") == kit) {
    out.push_back({num(s, "ZS", "indeks_bis"), num(s, "ZS", "ilosc")});
    s.skip(1, "ZS");
  }
  return out;
}

}  // namespace qel::trade
