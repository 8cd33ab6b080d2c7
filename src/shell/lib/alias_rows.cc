#include "shell/lib/alias_rows.h"

#include <algorithm>

namespace qel::shell::lib {

AliasRows::AliasRows(store::Session& s, std::string alias) : s_(s), alias_(std::move(alias)) {
  reload();
}

void AliasRows::reload() {
  recs_.clear();
  store::WorkArea* wa = s_.area(alias_);
  if (!wa || !wa->table) return;
  const uint32_t keep = s_.eof(alias_) ? 0 : s_.recno(alias_);
  s_.scan(*wa, [&] {
    recs_.push_back(wa->table->recno());
    return true;
  });
  if (keep != 0) s_.go(keep, alias_);
}

int64_t AliasRows::record_at(int64_t pos) {
  return pos >= 0 && pos < row_count() ? recs_[static_cast<size_t>(pos)] : 0;
}

Value AliasRows::field(int64_t rec, const std::string& name) {
  store::WorkArea* wa = s_.area(alias_);
  if (!wa || !wa->table || rec <= 0) return {};
  const int i = wa->table->field_index(name);
  if (i < 0) return {};
  // Read without moving the alias: the grid paints rows that are not current.
  const uint32_t keep = wa->table->recno();
  if (!wa->table->read(static_cast<uint32_t>(rec))) return {};
  Value v = wa->table->get(i);
  if (keep != 0) wa->table->read(keep);
  return v;
}

int64_t AliasRows::current_row() {
  if (s_.eof(alias_)) return -1;
  auto it = std::find(recs_.begin(), recs_.end(), s_.recno(alias_));
  return it == recs_.end() ? -1 : it - recs_.begin();
}

bool AliasRows::go_to_row(int64_t pos) {
  const int64_t rec = record_at(pos);
  return rec != 0 && s_.go(static_cast<uint32_t>(rec), alias_);
}

bool AliasRows::set_order(const std::string&) {
  return false;
}

}  // namespace qel::shell::lib
