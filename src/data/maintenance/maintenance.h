// Steps the maintenance options share.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

// Opens the container `base` (without extension), closing a handle of it that
// is open, and makes it current; false when it cannot be opened.
bool open_container(Context& cx, const std::string& base);

// Deletes and rebuilds the tags of one table of the current container.
void reindex(Context& cx, const std::string& table, const std::string& folder);

// Runs `pass` once and again while it raised rep_this, at most five times.
template <class Pass>
void with_repeats(Context& cx, Pass pass);

}  // namespace qel::data

#include "data/run_state.h"

template <class Pass>
void qel::data::with_repeats(Context& cx, Pass pass) {
  set_flag(cx, "rep_this", false);
  for (int count = 0;; ++count) {
    pass();
    if (count > 3 || !flag(cx, "rep_this")) return;
    set_flag(cx, "rep_this", false);
  }
}
