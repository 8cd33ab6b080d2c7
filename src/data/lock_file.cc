#include "data/lock_file.h"

#include <cerrno>
#include <cstdio>
#include <thread>

namespace qel::data {

bool open_lock_file(store::OsFile& f, const std::filesystem::path& p) {
  using Os = store::OsFile;
  // Made by another between our open and create: the next open finds it.
  for (int i = 0; i < 3; ++i) {
    const Os::OpenResult r = f.open(p, Os::Access::ReadWrite);
    if (r == Os::OpenResult::Ok) return true;
    if (r != Os::OpenResult::Missing) return false;
    if (f.create(p, false)) return true;
  }
  return false;
}

NewFile create_new_file(const std::filesystem::path& p) {
  // "x": the creation fails when the file is there, whichever station made it.
  errno = 0;
  FILE* f = std::fopen(p.c_str(), "wbx");
  if (!f) return errno == EEXIST ? NewFile::Exists : NewFile::Failed;
  std::fclose(f);
  return NewFile::Made;
}

HeldLock::HeldLock(const std::filesystem::path& p, uint64_t offset, int tries,
                   std::chrono::milliseconds pause)
    : offset_(offset) {
  if (!open_lock_file(file_, p)) return;
  for (int i = 0; i < tries; ++i) {
    if ((held_ = file_.try_lock(offset_, 1, true))) return;
    std::this_thread::sleep_for(pause);
  }
}

HeldLock::~HeldLock() {
  if (held_) file_.unlock(offset_, 1);
}

}  // namespace qel::data
