#include "platform/store/cdx/page_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/store/lock_layout.h"

namespace qel::cdx {

namespace {

// Room mapped past the end, so that a growing file is mapped again seldom.
constexpr uint64_t kMapRoom = uint64_t{1} << 20;

void pause_ms(long ms) {
  struct timespec ts {
    0, ms * 1000000L
  };
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::atomic<long> lock_wait{30000};

}  // namespace

void PageFile::set_lock_wait_ms(long ms) {
  lock_wait = ms;
}

long PageFile::lock_wait_ms() {
  return lock_wait;
}

PageFile::OpenResult PageFile::open(const std::filesystem::path& p, bool writable) {
  close();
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
  close();
  end_written_ = 0;
  return f_.create(p, true);
}

void PageFile::use_mapping(bool writes) {
  if (!f_.is_open() || !f_.maps_coherently()) return;
  map_on_ = true;
  map_writes_ = writes && f_.writable();
  size_ = f_.size();
}

uint64_t PageFile::size() {
  const uint64_t size = f_.size();
  if (map_on_) size_ = size;
  return size;
}

void PageFile::drop_mapping() {
  f_.unmap();
  map_ = nullptr;
  map_len_ = 0;
}

char* PageFile::mapped_span(uint64_t off, size_t n) {
  if (!map_on_ || off + n > size_) return nullptr;
  if (off + n > map_len_) {
    const uint64_t len = size_ + std::max(size_ / 2, kMapRoom);
    map_ = f_.map(len, map_writes_);
    if (!map_) {  // no room for it: the file is read and written as it is
      map_on_ = false;
      map_len_ = 0;
      return nullptr;
    }
    map_len_ = len;
  }
  return map_ + off;
}

bool PageFile::read_at(uint64_t off, void* buf, size_t n) {
  if (const char* p = mapped_span(off, n)) {
    std::memcpy(buf, p, n);
    if (!f_.map_cut()) return true;
    // Cut short behind our back: what we copied may be zeros.
    drop_mapping();
    map_on_ = false;
    return false;
  }
  return f_.read_at(off, buf, n);
}

bool PageFile::write_at(uint64_t off, const void* buf, size_t n) {
  if (!f_.writable()) return false;
  if (char* p = in_mapping(off, n) ? mapped_span(off, n) : nullptr) {
    std::memcpy(p, buf, n);
    if (off + n > end_written_) end_written_ = off + n;
    if (!f_.map_cut()) return true;
    // The part past the cut went into memory of no file.
    drop_mapping();
    map_on_ = false;
    return false;
  }
  if (!f_.write_at(off, buf, n)) return false;
  if (off + n > end_written_) end_written_ = off + n;
  if (off + n > size_) size_ = off + n;
  return true;
}

bool PageFile::truncate(uint64_t size) {
  if (!f_.truncate(size)) return false;
  end_written_ = size;
  size_ = size;
  return true;
}

bool PageFile::lock(bool exclusive) {
  // Holders keep the lock only while they touch the tree, so a short
  // back-off loop is enough; it is bounded so a stuck peer cannot hang us.
  long wait = 1;
  const long bound = lock_wait;
  for (long spent = 0;; spent += wait) {
    if (f_.try_lock(store::locks::kIndexLock, 1, exclusive)) return true;
    if ((errno != EAGAIN && errno != EACCES) || spent >= bound) return false;
    pause_ms(wait);
    if (wait < 20) wait *= 2;
  }
}

void PageFile::unlock() {
  f_.unlock(store::locks::kIndexLock, 1);
}

}  // namespace qel::cdx
