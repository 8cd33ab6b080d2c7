// Files that several stations may make at the same moment: files held only
// for their lock (a settings file that is replaced whole on writing cannot
// carry a lock, so a file beside it does), and names claimed by making the
// file (work files, label files, repair copies).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/store/os/os_file.h"

namespace qel::data {

// Opens `p` for reading and writing, making it (empty) when it is missing;
// another process making it in between is no failure.
bool open_lock_file(store::OsFile& f, const std::filesystem::path& p);

// Makes `p` empty only when no file of that name is there, whoever made it:
// Exists tells the caller to try another name, Failed that the folder takes
// no file (errno tells why).
enum class NewFile { Made, Exists, Failed };
NewFile create_new_file(const std::filesystem::path& p);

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
