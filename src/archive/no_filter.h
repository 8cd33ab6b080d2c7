// Lookups by identity that must see the whole register, whatever filter
// the list's grid has set on it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/store/session.h"

namespace qel::archive {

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
