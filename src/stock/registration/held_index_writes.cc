/*
 * Turns the holding of index page writes on in the constructor and off again in the destructor,
 * for the tables that qualified. Each is remembered by area and opening number, so a table closed
 * or reopened meanwhile is left alone.
 */
#include "stock/registration/held_index_writes.h"

#include "platform/store/field_access.h"
#include "platform/store/index_set.h"

namespace qel::stock {

HeldIndexWrites::HeldIndexWrites(store::Session& s, const std::vector<std::string>& aliases)
    : s_(s) {
  for (const std::string& a : aliases) {
    store::WorkArea* wa = store::is_open(s, a) ? s.area(a) : nullptr;
    // An alias that is not open, has no indexes, lacks the file lock or is not opened Shared is
    // passed over silently.
    if (!wa || !wa->indexes || !wa->table->holds_file_lock() ||
        wa->table->mode() != store::OpenMode::Shared)
      continue;
    wa->indexes->hold_writes(true);
    held_.push_back({wa->number, wa->opening});
  }
}

HeldIndexWrites::~HeldIndexWrites() {
  for (const Held& h : held_)
    if (store::WorkArea* wa = s_.still_open(h.area, h.opening); wa && wa->indexes)
      wa->indexes->hold_writes(false);
}

}  // namespace qel::stock
