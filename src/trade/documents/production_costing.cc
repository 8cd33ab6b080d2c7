/*
 * Derives both figures by walking the product's kit rows and summing each component's reservation
 * lines through materials(). The unit count keeps the smallest quotient over the components, while
 * the cost adds up their unit values times quantity.
 */
#include "trade/documents/production_costing.h"

#include <algorithm>

#include "platform/text/format.h"
#include "trade/posting/kit_rows.h"

namespace qel::trade {
namespace {

constexpr double kUnlimited = 999999;

struct Materials {
  double ready = 0;   // gotowe + realizacja
  double issued = 0;  // wydano
  double value = 0;   // suma_rw
};

// The reservation lines of one component of one operation, all warehouses.
Materials materials(store::Session& s, double zl, double pz, double ind) {
  Materials m;
  // The key stops short of the warehouse, so the seek lands on the component's first line and the
  // loop runs through the rest.
  const std::string key = text::str(pz, 6) + text::str(zl, 6) + text::str(ind, 8);
  if (!seek_in(s, "REZ", 1, Value(key))) return m;
  while (!s.eof("REZ") && num(s, "REZ", "pozycja") == pz && num(s, "REZ", "zlecenie") == zl &&
         num(s, "REZ", "indeks") == ind) {
    m.ready += num(s, "REZ", "gotowe") + num(s, "REZ", "realizacja");
    m.issued += num(s, "REZ", "wydano");
    m.value += num(s, "REZ", "suma_rw");
    s.skip(1, "REZ");
  }
  return m;
}

bool is_service(store::Session& s, double ind) {
  return seek_index(s, "CNZ", ind) && txt(s, "CNZ", "uzup").starts_with("U");
}

}  // namespace

double count_gotowe(Context& cx, double zl, double pz, double ind) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  double result = kUnlimited;
  for (const KitRow& row : kit_rows(s, ind)) {
    if (row.qty <= 0) continue;
    if (is_service(s, row.ind)) continue;  // never a limit
    const Materials m = materials(s, zl, pz, row.ind);
    // With 10 ready, 4 issued and 2 per unit the limit is 3. A component without reservation lines
    // gives 0, and no later one raises it.
    result = std::max(0.0, std::min(result, (m.ready - m.issued) / row.qty));
  }
  return result;
}

double count_cena(Context& cx, double zl, double pz) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  // Order before operation here, the reverse of the REZ key.
  if (!seek_in(s, "ZLO", 1, Value(text::str(zl, 6) + text::str(pz, 6)))) return 0;
  const double product = num(s, "ZLO", "indeks");
  double total = 0;
  for (const KitRow& row : kit_rows(s, product)) {
    if (row.qty <= 0) continue;
    const Materials m = materials(s, zl, pz, row.ind);
    // Rounded before multiplying: value 10 over 3 ready is 3.33, so 3 per unit add 9.99. Nothing
    // ready costs 0 and avoids dividing by zero.
    const double unit = m.ready > 0 ? r2(m.value / m.ready) : 0;
    total += unit * row.qty;
  }
  return r2(total);
}

}  // namespace qel::trade
