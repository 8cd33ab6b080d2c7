#include "shell/lib/keyed_append.h"

#include "shell/lib/areas.h"

namespace qel::shell::lib {

namespace {

// The table's file lock for the scope: one the caller holds stays held.
class TableLock {
 public:
  TableLock(store::Session& s, std::string_view alias) : s_(s), alias_(alias) {
    store::WorkArea* wa = open_area(s, alias);
    if (wa && wa->table->holds_file_lock())
      held_ = true;
    else
      held_ = own_ = s.flock_wait(alias);
  }
  ~TableLock() {
    if (own_) s_.unlock(alias_);
  }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  bool held() const { return held_; }

 private:
  store::Session& s_;
  std::string alias_;
  bool held_ = false, own_ = false;
};

// Appends and fills under the lock; a record the filling refused goes again.
bool append_filled(store::Session& s, std::string_view alias, const KeyedFields& fields) {
  if (!s.append_blank(alias)) return false;
  if (s.replace(alias, fields)) return true;
  s.delete_record(alias);
  return false;
}

}  // namespace

Keyed find_or_append(store::Session& s, std::string_view alias, int order, const Value& key,
                     const KeyedFields& fields) {
  AreaGuard guard(s);
  store::WorkArea* wa = open_area(s, alias);
  if (!wa) return Keyed::Failed;
  // The alias keeps its order (a grid may show it); the record stays where it is.
  OrderGuard by_key(s, *wa, order);
  if (!by_key.ok()) return Keyed::Failed;
  if (s.seek(*wa, key)) return Keyed::Found;
  TableLock lock(s, alias);
  if (!lock.held()) return Keyed::Failed;
  if (s.seek(*wa, key)) return Keyed::Found;  // made meanwhile by another station
  return append_filled(s, alias, fields) ? Keyed::Appended : Keyed::Failed;
}

double append_fresh(store::Session& s, std::string_view alias,
                    const std::function<double()>& free_key,
                    const std::function<KeyedFields(double)>& fields) {
  AreaGuard guard(s);
  if (!open_area(s, alias)) return 0;
  TableLock lock(s, alias);
  if (!lock.held()) return 0;
  const double key = free_key();
  if (key <= 0) return 0;
  return append_filled(s, alias, fields(key)) ? key : 0;
}

}  // namespace qel::shell::lib
