// New goods cards under an index no other station can take at the same
// time. The general rule (look again and append under the table's file
// lock) is shell/lib/keyed_append.h, named here for the trade routines.
#pragma once
#include "shell/lib/keyed_append.h"
#include "trade/trade_env.h"

namespace qel::trade {

using shell::lib::append_fresh;
using shell::lib::find_or_append;
using shell::lib::Keyed;

// A new goods card under the first free index (fn_new_ind, looked for under
// CN's lock) with `indeks` and `fields`, current in CN. Returns the index;
// 0 when no index is free or CN's lock could not be had.
double new_goods_card(Context& cx, const Fields& fields);

// The goods card of index `ind`, appended with `indeks` and `fields` when no
// card holds it (looked for again under CN's lock); current in CN.
Keyed goods_card_at(Context& cx, double ind, const Fields& fields);

}  // namespace qel::trade
