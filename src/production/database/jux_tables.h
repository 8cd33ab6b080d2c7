// What the production windows make sure of before they write the production
// system's tables ZLC, ZLO, REZ and LRW. The car-service system's tables
// answer to the aliases ZLC, REZ, LRW and SPRAC too, and the one opened last
// is in use: a write must not land in the car-service database. And since
// the production system made those tables' tags, a record whose key (or FOR
// clause) cannot be computed here is refused before it is written, so the
// sibling never finds its index short of a record. A number too wide for
// its field is refused by the store (error 39), never cut.
#pragma once
#include <string_view>

#include "platform/store/field_access.h"

namespace qel {
class Context;
}

namespace qel::production {

// Whether `alias` holds a table of the production database JUX.DBC.
bool holds_jux_table(Context& cx, std::string_view alias);

// True when ZLC, ZLO, REZ and LRW hold the production tables, opening them
// again from jux_pth when another database's stand there (record positions
// then start afresh); the main database is current afterwards. False, told
// "Nie mogą dokonać połączenia z systemem WIN_JUX...", when they do not open.
bool ensure_jux_tables(Context& cx);

// Whether the current record of `alias` with `fields` written fits its
// fields and gives every tag a key; false, told, when not. Nothing written.
bool jux_record_ok(Context& cx, std::string_view alias, const store::Fields& fields);

// jux_record_ok, then the replace of the current record.
bool jux_replace(Context& cx, std::string_view alias, const store::Fields& fields);
// A new record with `fields`; a refused one is deleted again.
bool jux_append(Context& cx, std::string_view alias, const store::Fields& fields);

}  // namespace qel::production
