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
//   be had, or the append or its filling is refused, the error has been
//   reported and nothing is appended (a blank the filling left is deleted).
// - The new (or found) record is the current one of its alias; the alias
//   keeps its order and the current work area is the caller's on return.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::shell::lib {

enum class Keyed {
  Found,     // a record of the key was there already (nothing written)
  Appended,  // appended and filled
  Failed,    // lock not had, append refused or no free key: nothing appended
};

using KeyedFields = std::vector<std::pair<std::string, Value>>;

// The record of `key` in tag `order` of `alias`; when missing it is looked
// for again under the table's file lock and, still missing, appended with
// `fields`.
Keyed find_or_append(store::Session& s, std::string_view alias, int order, const Value& key,
                     const KeyedFields& fields);

// A record under a fresh key: under the table's file lock `free_key` gives
// the key to use, looked for now (0: none free, nothing appended), and the
// record is appended with `fields(key)`. Returns the key, or 0.
double append_fresh(store::Session& s, std::string_view alias,
                    const std::function<double()>& free_key,
                    const std::function<KeyedFields(double)>& fields);

}  // namespace qel::shell::lib
