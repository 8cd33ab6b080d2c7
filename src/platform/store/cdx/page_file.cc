#include "platform/store/cdx/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/store/lock_layout.h"

namespace qel::cdx {

namespace {

std::atomic<bool> g_classic_locks{false};

int set_lock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(store::locks::kIndexLock);
  fl.l_len = 1;
#if defined(F_OFD_SETLK)
  if (!g_classic_locks.load(std::memory_order_relaxed)) {
    int r = ::fcntl(fd, F_OFD_SETLK, &fl);
    if (r == 0 || errno != EINVAL) return r;
    g_classic_locks.store(true);
    fl.l_pid = 0;
  }
#endif
  return ::fcntl(fd, F_SETLK, &fl);
}

void pause_ms(long ms) {
  struct timespec ts {
    0, ms * 1000000L
  };
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

PageFile::OpenResult PageFile::open(const std::filesystem::path& p, bool writable) {
  close();
  int fd;
  do fd = ::open(p.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return OpenResult::Missing;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return OpenResult::Denied;
    return OpenResult::Other;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return OpenResult::Other;
  }
  fd_ = fd;
  writable_ = writable;
  return OpenResult::Ok;
}

bool PageFile::create(const std::filesystem::path& p) {
  close();
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  fd_ = fd;
  writable_ = true;
  return true;
}

void PageFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

bool PageFile::read_at(uint64_t off, void* buf, size_t n) const {
  size_t done = 0;
  auto* out = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

bool PageFile::write_at(uint64_t off, const void* buf, size_t n) {
  size_t done = 0;
  const auto* in = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

uint64_t PageFile::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool PageFile::truncate(uint64_t size) {
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool PageFile::sync() {
  return fd_ >= 0 && ::fdatasync(fd_) == 0;
}

bool PageFile::lock(bool exclusive) {
  // Holders keep the lock only while they touch the tree, so a short
  // back-off loop is enough; it is bounded so a stuck peer cannot hang us.
  long wait = 1;
  for (long spent = 0; spent < 30000; spent += wait) {
    int r;
    do r = set_lock(fd_, exclusive ? F_WRLCK : F_RDLCK);
    while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    pause_ms(wait);
    if (wait < 20) wait *= 2;
  }
  return false;
}

void PageFile::unlock() {
  set_lock(fd_, F_UNLCK);
}

}  // namespace qel::cdx
