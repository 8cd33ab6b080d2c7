#include "platform/store/field_access.h"

namespace qel::store {

RecordLock::RecordLock(Session& s, std::string_view alias) : s_(s), alias_(alias) {
  WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || wa->eof) {
    if (!wa) s.rlock_wait(alias);  // reports the missing alias
    return;
  }
  recno_ = wa->table->recno();
  if (wa->table->holds_record_lock(recno_)) {
    held_ = true;
    return;
  }
  held_ = own_ = s.rlock_wait(alias);
}

RecordLock::~RecordLock() {
  if (!own_) return;
  if (WorkArea* wa = s_.area(s_.area_of(alias_))) wa->table->unlock_record(recno_);
}

FileLock::FileLock(Session& s, std::string_view alias) : s_(s), alias_(alias) {
  WorkArea* wa = s.area(s.area_of(alias));
  if (wa && wa->table->holds_file_lock()) {
    held_ = true;
    return;
  }
  held_ = own_ = s.flock_wait(alias);
}

FileLock::~FileLock() {
  if (own_) s_.unlock(alias_);
}

Value val(Session& s, std::string_view alias, std::string_view field) {
  if (!is_open(s, alias)) return Value();
  return s.field(alias, field).value_or(Value());
}

double num(Session& s, std::string_view alias, std::string_view field) {
  return val(s, alias, field).number();
}

std::string txt(Session& s, std::string_view alias, std::string_view field) {
  return val(s, alias, field).text();
}

bool is_open(Session& s, std::string_view alias) {
  return s.area_of(alias) != 0;
}

bool seek_in(Session& s, std::string_view alias, int order, const Value& key) {
  WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return false;
  if (s.order_number(*wa) != order && !s.set_order(*wa, order)) return false;
  return s.seek(*wa, key);
}

}  // namespace qel::store
