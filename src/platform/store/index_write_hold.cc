/*
 * Has the indexes of the named areas hold back their writes while the object lives, where the
 * table is shared and its file lock already held.
 */
#include "platform/store/index_write_hold.h"

#include "platform/store/field_access.h"
#include "platform/store/index_set.h"

namespace qel::store {

IndexWriteHold::IndexWriteHold(Session& s, const std::vector<std::string>& aliases) : s_(s) {
  for (const std::string& a : aliases) {
    WorkArea* wa = is_open(s, a) ? s.area(a) : nullptr;
    if (!wa || !wa->indexes || !wa->table->holds_file_lock() ||
        wa->table->mode() != OpenMode::Shared)
      continue;
    wa->indexes->hold_writes(true);
    // Number and opening rather than a pointer, so that an area closed meanwhile is passed over at
    // the end.
    held_.push_back({wa->number, wa->opening});
  }
}

IndexWriteHold::~IndexWriteHold() {
  for (const Held& h : held_)
    if (WorkArea* wa = s_.still_open(h.area, h.opening); wa && wa->indexes)
      wa->indexes->hold_writes(false);
}

}  // namespace qel::store
