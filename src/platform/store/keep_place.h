// Lookups that must leave a shared alias as they found it: a list's grid
// and the workstations stand on its order and record.
#pragma once
#include <cstdint>
#include <string>

#include "platform/store/session.h"

namespace qel::store {

// Past the last record, as a search that finds nothing leaves the list; an
// empty table is there already.
inline void past_end(Session& s, const std::string& alias) {
  if (s.go_bottom(alias) && !s.eof(alias)) s.skip(1, alias);
}

// An alias's order and record, given back when the lookup is done.
class KeepPlace {
 public:
  KeepPlace(Session& s, const char* alias) : s_(s), alias_(alias), wa_(s.area(alias)) {
    if (!wa_) return;
    order_ = s.order_number(*wa_);
    eof_ = s.eof(alias);
    rec_ = s.recno(alias);
  }
  ~KeepPlace() {
    if (!wa_ || !s_.area(alias_)) return;
    s_.set_order(*wa_, order_);
    if (eof_)
      past_end(s_, alias_);
    else
      s_.go(rec_, alias_);
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  Session& s_;
  std::string alias_;
  WorkArea* wa_;
  int order_ = 0;
  bool eof_ = true;
  uint32_t rec_ = 0;
};

}  // namespace qel::store
