// Gives the caller back its selected work area: library procedures select the
// areas they need and must leave the caller where it was.
#pragma once
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::store {

class AreaGuard {
 public:
  explicit AreaGuard(Session& s) : s_(s), area_(s.current()) {}
  explicit AreaGuard(Context& cx) : AreaGuard(*cx.session) {}
  // Also makes `area` current for the guard's life (0: stays where it is),
  // so that bare names in expressions are that area's fields.
  AreaGuard(Session& s, int area) : AreaGuard(s) {
    if (area != 0 && area != area_) s_.select(area);
  }
  ~AreaGuard() {
    if (s_.current() != area_) s_.select(area_);
  }
  AreaGuard(const AreaGuard&) = delete;
  AreaGuard& operator=(const AreaGuard&) = delete;

 private:
  Session& s_;
  int area_;
};

}  // namespace qel::store
