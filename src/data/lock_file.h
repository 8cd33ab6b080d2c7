// Files held only for their lock: a settings file that is replaced whole on
// writing cannot carry a lock, so a file beside it does. Any station may be
// the first to need it, and several may make it at the same moment.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/store/os/os_file.h"

namespace qel::data {

// Opens `p` for reading and writing, making it (empty) when it is missing;
// another process making it in between is no failure.
bool open_lock_file(store::OsFile& f, const std::filesystem::path& p);

// The exclusive lock of one byte of a lock file, waited for `tries` times
// `pause` apart and released when it goes out of scope.
class HeldLock {
 public:
  HeldLock(const std::filesystem::path& p, uint64_t offset, int tries,
           std::chrono::milliseconds pause);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  store::OsFile file_;
  uint64_t offset_;
  bool held_ = false;
};

}  // namespace qel::data
