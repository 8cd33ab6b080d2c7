// Lookups that must leave a shared alias as they found it: the list's grid
// and the workstations stand on its order, record and filter.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/store/session.h"

namespace qel::archive {

// Past the last record, as a search that finds nothing leaves the list; an
// empty table is there already.
inline void past_end(store::Session& s, const std::string& alias) {
  if (s.go_bottom(alias) && !s.eof(alias)) s.skip(1, alias);
}

// An alias's order and record, given back when the lookup is done.
class KeepPlace {
 public:
  KeepPlace(store::Session& s, const char* alias) : s_(s), alias_(alias), wa_(s.area(alias)) {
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
  store::Session& s_;
  std::string alias_;
  store::WorkArea* wa_;
  int order_ = 0;
  bool eof_ = true;
  uint32_t rec_ = 0;
};

// The lookups by identity see the whole register, whatever the list's filter.
class NoFilter {
 public:
  NoFilter(store::Session& s, const char* alias) : s_(s), wa_(s.area(alias)) {
    if (!wa_ || !wa_->filter) return;
    pred_ = wa_->filter;
    text_ = wa_->filter_text;
    bytes_ = wa_->byte_filter;
    s.set_filter(*wa_, nullptr, "");
  }
  ~NoFilter() {
    if (wa_ && pred_) s_.set_filter(*wa_, pred_, text_, bytes_);
  }
  NoFilter(const NoFilter&) = delete;
  NoFilter& operator=(const NoFilter&) = delete;

 private:
  store::Session& s_;
  store::WorkArea* wa_;
  std::function<bool()> pred_;
  std::string text_;
  std::shared_ptr<const store::RecordTest> bytes_;
};

}  // namespace qel::archive
