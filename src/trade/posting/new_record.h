// Making a record under a key no other station can take at the same time:
// a goods card, a contractor, a workstation row, a counters row.
//
// Contract:
// - The key is looked for (again) and the record appended and filled while
//   the table's file lock is held, and the lock is let go only after the
//   fields are written, so two stations working at once never make two
//   records of one key. A file lock the caller already holds is used as it
//   is and stays held (the caller may take it first to look up more).
// - The lock is waited for as the engine waits (about 5 s); when it cannot
//   be had, or the append is refused, the error has been reported and
//   nothing is appended.
// - The new (or found) record is the current one of its alias; the alias
//   keeps its order and the current work area is the caller's on return.
#pragma once
#include <functional>
#include <string_view>

#include "trade/trade_env.h"

namespace qel::trade {

enum class Keyed {
  Found,     // a record of the key was there already (nothing written)
  Appended,  // appended and filled
  Failed,    // lock not had, append refused or no free key: nothing appended
};

// The record of `key` in tag `order` of `alias`; when missing it is looked
// for again under the table's file lock and, still missing, appended with
// `fields`.
Keyed find_or_append(store::Session& s, std::string_view alias, int order, const Value& key,
                     const Fields& fields);

// A record under a fresh key: under the table's file lock `free_key` gives
// the key to use, looked for now (0: none free, nothing appended), and the
// record is appended with `fields(key)`. Returns the key, or 0.
double append_fresh(store::Session& s, std::string_view alias,
                    const std::function<double()>& free_key,
                    const std::function<Fields(double)>& fields);

// A new goods card under the first free index (fn_new_ind, looked for under
// CN's lock) with `indeks` and `fields`, current in CN. Returns the index;
// 0 when no index is free or CN's lock could not be had.
double new_goods_card(Context& cx, const Fields& fields);

// The goods card of index `ind`, appended with `indeks` and `fields` when no
// card holds it (looked for again under CN's lock); current in CN.
Keyed goods_card_at(Context& cx, double ind, const Fields& fields);

}  // namespace qel::trade
