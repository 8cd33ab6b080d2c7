// A count of the changes of variables' values in the process, kept beside
// the stores rather than in them: raised by every change made through a
// VarStore (set, made, replaced, released, restored, an array lent for
// writing) and by BoundVars::set. While it stands, no variable of any store
// changed so; a value written through a place found with find() is not
// counted.
#pragma once
#include <atomic>
#include <cstdint>

namespace qel::vars {

inline std::atomic<uint64_t> g_value_changes{0};

inline uint64_t value_changes() {
  return g_value_changes.load(std::memory_order_relaxed);
}
inline void note_value_change() {
  g_value_changes.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace qel::vars
