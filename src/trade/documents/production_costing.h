// Production costing for the production system's windows: how many units of
// an operation's product the prepared materials allow (count_gotowe), and
// the product's unit cost from the value of the materials issued to the
// operation (count_cena). A product is a kit of ZESTAWY (ZS); the materials
// are the sibling's reservation lines (REZ, tag 1 str(pozycja,6) +
// str(zlecenie,6) + str(indeks,8) + str(magazyn,2)), summed over every
// warehouse; the operation's product is found in ZLO (tag 1
// str(zlecenie,6) + str(lp,6)). Both give the caller its work area back.
#pragma once
#include "trade/trade_env.h"

namespace qel::trade {

// Units of product `ind` the materials of operation `pz` of order `zl`
// allow, not rounded; 999999 when no component limits it (none with a
// positive quantity, or services only); never below 0.
double count_gotowe(Context& cx, double zl, double pz, double ind);

// Unit cost of the product of operation `pz` of order `zl`, rounded to 2
// decimals; 0 when the operation or its components are missing.
double count_cena(Context& cx, double zl, double pz);

}  // namespace qel::trade
