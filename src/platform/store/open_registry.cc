#include "platform/store/open_registry.h"

#include <map>
#include <mutex>
#include <utility>

namespace qel::store {

namespace {

struct Handles {
  int shared = 0;
  int exclusive = 0;
};

// Process-wide by nature: it mirrors the file handles the process holds.
std::mutex& registry_mutex() {
  static std::mutex m;
  return m;
}
std::map<std::pair<uint64_t, uint64_t>, Handles>& registry() {
  static std::map<std::pair<uint64_t, uint64_t>, Handles> r;
  return r;
}

}  // namespace

OpenConflict register_open(uint64_t dev, uint64_t ino, bool exclusive) {
  std::lock_guard<std::mutex> g(registry_mutex());
  Handles& h = registry()[{dev, ino}];
  if (h.exclusive > 0 || (exclusive && h.shared > 0)) return OpenConflict::SameProcess;
  (exclusive ? h.exclusive : h.shared)++;
  return OpenConflict::None;
}

void unregister_open(uint64_t dev, uint64_t ino, bool exclusive) {
  std::lock_guard<std::mutex> g(registry_mutex());
  auto it = registry().find({dev, ino});
  if (it == registry().end()) return;
  int& n = exclusive ? it->second.exclusive : it->second.shared;
  if (n > 0) --n;
  if (it->second.shared == 0 && it->second.exclusive == 0) registry().erase(it);
}

}  // namespace qel::store
