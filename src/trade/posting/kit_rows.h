// The component rows of a kit in ZESTAWY (alias ZS, tag 1): what the sale,
// the kit assembly and the counter posting walk.
#pragma once
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

struct KitRow {
  double ind;  // the component (indeks_bis)
  double qty;  // its quantity per kit (ilosc)
};

// The kit's rows in tag order; none when ZS is closed or the kit has none.
std::vector<KitRow> kit_rows(store::Session& s, double kit);

}  // namespace qel::trade
