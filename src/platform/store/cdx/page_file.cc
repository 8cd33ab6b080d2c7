#include "platform/store/cdx/page_file.h"

#include <cerrno>
#include <ctime>

#include "platform/store/lock_layout.h"

namespace qel::cdx {

namespace {

void pause_ms(long ms) {
  struct timespec ts {
    0, ms * 1000000L
  };
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

PageFile::OpenResult PageFile::open(const std::filesystem::path& p, bool writable) {
  using R = store::OsFile::OpenResult;
  switch (f_.open(p, writable ? store::OsFile::Access::ReadWrite : store::OsFile::Access::Read)) {
    case R::Ok:
      return OpenResult::Ok;
    case R::Missing:
      return OpenResult::Missing;
    case R::Denied:
    case R::ReadOnlyFs:
      return OpenResult::Denied;
    case R::Other:
      break;
  }
  return OpenResult::Other;
}

bool PageFile::create(const std::filesystem::path& p) {
  return f_.create(p, true);
}

bool PageFile::lock(bool exclusive) {
  // Holders keep the lock only while they touch the tree, so a short
  // back-off loop is enough; it is bounded so a stuck peer cannot hang us.
  long wait = 1;
  for (long spent = 0; spent < 30000; spent += wait) {
    if (f_.try_lock(store::locks::kIndexLock, 1, exclusive)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    pause_ms(wait);
    if (wait < 20) wait *= 2;
  }
  return false;
}

void PageFile::unlock() {
  f_.unlock(store::locks::kIndexLock, 1);
}

}  // namespace qel::cdx
