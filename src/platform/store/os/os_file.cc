#include "platform/store/os/os_file.h"
#include "platform/store/os/mapped_pages.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qel::store {

namespace {

// Starting a file's writes on their way can wait for the disk's queue or
// the file system's journal, so one thread of the process does it for every
// file, in the order asked. A file is asked for once until its turn comes,
// and closed only once its turn is over (its descriptor may then be reused).
class WriteBehind {
 public:
  static WriteBehind& get() {
    static WriteBehind* w = [] {
      auto* made = new WriteBehind;  // never destroyed: its thread may outlive main
      // Held across a fork, so that the child's copy is not caught mid-change.
      pthread_atfork([] { get().m_.lock(); }, [] { get().m_.unlock(); }, [] { get().forked(); });
      return made;
    }();
    return *w;
  }
  void ask(int fd) {
    std::lock_guard<std::mutex> g(m_);
    if (fd == busy_ || std::find(queue_.begin(), queue_.end(), fd) != queue_.end()) return;
    if (!started_) {
      try {
        std::thread([this] { run(); }).detach();
      } catch (const std::system_error&) {
        return;  // no thread to be had: the sync at the end does it all
      }
      started_ = true;
    }
    queue_.push_back(fd);
    asked_.notify_one();
  }
  void forget(int fd) {
    std::unique_lock<std::mutex> g(m_);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), fd), queue_.end());
    done_.wait(g, [&] { return busy_ != fd; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> g(m_);
    for (;;) {
      asked_.wait(g, [&] { return !queue_.empty(); });
      busy_ = queue_.front();
      queue_.erase(queue_.begin());
      g.unlock();
      ::sync_file_range(busy_, 0, 0, SYNC_FILE_RANGE_WRITE);
      g.lock();
      busy_ = -1;
      done_.notify_all();
    }
  }
  // A forked child has no such thread: it starts its own when asked.
  void forked() {
    new (&m_) std::mutex;  // held by the fork; nobody else is left to wait on these
    new (&asked_) std::condition_variable;
    new (&done_) std::condition_variable;
    queue_.clear();
    busy_ = -1;
    started_ = false;
  }
  std::mutex m_;
  std::condition_variable asked_, done_;
  std::vector<int> queue_;
  int busy_ = -1;
  bool started_ = false;
};

// Set once a kernel refuses F_OFD_* (before Linux 3.15, or another system).
std::atomic<bool> g_classic_locks{false};

#if defined(F_OFD_SETLK)
constexpr bool kHaveOfd = true;
constexpr int kOfdSet = F_OFD_SETLK;
constexpr int kOfdGet = F_OFD_GETLK;
#else
constexpr bool kHaveOfd = false;
constexpr int kOfdSet = F_SETLK;
constexpr int kOfdGet = F_GETLK;
#endif

bool use_ofd() {
  return kHaveOfd && !g_classic_locks.load(std::memory_order_relaxed);
}

struct flock make_lock(short type, uint64_t off, uint64_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(off);
  fl.l_len = static_cast<off_t>(len);
  fl.l_pid = 0;  // must be 0 for OFD locks
  return fl;
}

// fcntl with the OFD command, falling back for good on EINVAL.
int lock_call(int fd, bool get, struct flock* fl) {
  if (use_ofd()) {
    int r = ::fcntl(fd, get ? kOfdGet : kOfdSet, fl);
    if (r == 0 || errno != EINVAL) return r;
    g_classic_locks.store(true);
    fl->l_pid = 0;
  }
  return ::fcntl(fd, get ? F_GETLK : F_SETLK, fl);
}

// The mappings of the process, for the SIGBUS handler: a touch past the end
// of a file cut short under its mapping. begin 1 marks a slot being filled.
struct MapSlot {
  std::atomic<uintptr_t> begin{0}, end{0};
  std::atomic<bool> cut{false};
  std::atomic<bool> writable{false};
};
constexpr int kMapSlots = 1024;
MapSlot g_maps[kMapSlots];
struct sigaction g_previous_bus {};
uintptr_t g_page = 4096;
std::once_flag g_bus_installed;

void on_bus(int sig, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (MapSlot& m : g_maps) {
    const uintptr_t b = m.begin.load(std::memory_order_acquire);
    const uintptr_t e = m.end.load(std::memory_order_acquire);
    if (b <= 1 || at < b || at >= e) continue;
    // Zero pages over the rest of the mapping: the touch is done again and
    // reads zeros (or writes into memory of no file), and the owner learns
    // of the cut before it trusts either.
    const uintptr_t page = at & ~(g_page - 1);
    const int prot =
        m.writable.load(std::memory_order_acquire) ? PROT_READ | PROT_WRITE : PROT_READ;
    void* p = ::mmap(reinterpret_cast<void*>(page), e - page, prot,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (p == MAP_FAILED) break;
    m.cut.store(true, std::memory_order_release);
    return;
  }
  // Not ours: whoever handled it before, or the default on the next touch.
  if ((g_previous_bus.sa_flags & SA_SIGINFO) && g_previous_bus.sa_sigaction)
    return g_previous_bus.sa_sigaction(sig, info, context);
  if (!(g_previous_bus.sa_flags & SA_SIGINFO) && g_previous_bus.sa_handler != SIG_DFL &&
      g_previous_bus.sa_handler != SIG_IGN)
    return g_previous_bus.sa_handler(sig);
  ::signal(SIGBUS, SIG_DFL);
}

void install_bus_handler() {
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) g_page = static_cast<uintptr_t>(page);
  struct sigaction sa {};
  sa.sa_sigaction = on_bus;
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGBUS, &sa, &g_previous_bus);
}

}  // namespace

OsFile& OsFile::operator=(OsFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    writable_ = o.writable_;
    map_ = o.map_;
    map_len_ = o.map_len_;
    map_writable_ = o.map_writable_;
    slot_ = o.slot_;
    behind_asked_ = std::exchange(o.behind_asked_, false);
    o.fd_ = -1;
    o.map_ = nullptr;
  }
  return *this;
}

OsFile::OpenResult OsFile::open(const std::filesystem::path& p, Access access) {
  close();
  int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  int fd;
  do fd = ::open(p.c_str(), flags);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
        return OpenResult::Missing;
      case EACCES:
      case EPERM:
        return OpenResult::Denied;
      case EROFS:
        return OpenResult::ReadOnlyFs;
      default:
        return OpenResult::Other;
    }
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return OpenResult::Other;
  }
  fd_ = fd;
  writable_ = access == Access::ReadWrite;
  return OpenResult::Ok;
}

bool OsFile::create(const std::filesystem::path& p, bool truncate) {
  close();
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_EXCL);
  int fd = ::open(p.c_str(), flags, 0666);
  if (fd < 0) return false;
  fd_ = fd;
  writable_ = true;
  return true;
}

void OsFile::close() {
  unmap();
  if (behind_asked_) WriteBehind::get().forget(fd_), behind_asked_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
  unsynced_ = true;
}

long OsFile::read_some_at(uint64_t off, void* buf, size_t n) const {
  size_t done = 0;
  auto* out = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<long>(done);
}

bool OsFile::read_at(uint64_t off, void* buf, size_t n) const {
  return read_some_at(off, buf, n) == static_cast<long>(n);
}

bool OsFile::write_at(uint64_t off, const void* buf, size_t n) {
  unsynced_ = true;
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

uint64_t OsFile::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool OsFile::truncate(uint64_t size) {
  unsynced_ = true;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool OsFile::extend(uint64_t size) {
  if (fd_ < 0 || !writable_) return false;
  if (OsFile::size() >= size) return true;
  unsynced_ = true;
  // Space given to the file keeps every byte there is and only ever grows
  // it, even when two handles grow it at once (a write of zeros would not).
  return ::fallocate(fd_, 0, 0, static_cast<off_t>(size)) == 0;
}

bool OsFile::extend_alone(uint64_t size) {
  const uint64_t from = OsFile::size();
  if (from >= size) return fd_ >= 0 && writable_;
  if (!extend(size)) return false;
  // Room written through a mapping is cached a page at a time, and every
  // later read of it pays for that. Zeros written over it first have it
  // cached in large pieces; the space is given already, so this cannot
  // fail for a full disk, and zeros are what the room holds anyway.
  static const std::vector<char> zeros(size_t{1} << 20);
  for (uint64_t at = from; at < size; at += zeros.size())
    if (!write_at(at, zeros.data(), static_cast<size_t>(std::min<uint64_t>(zeros.size(), size - at))))
      break;
  return true;
}

void OsFile::write_behind() {
  if (fd_ < 0 || !writable_) return;
  behind_asked_ = true;
  WriteBehind::get().ask(fd_);
}

bool OsFile::sync() {
  if (fd_ < 0 || ::fdatasync(fd_) != 0) return false;
  unsynced_ = map_ && map_writable_;
  return true;
}

bool OsFile::identity(uint64_t& dev, uint64_t& ino) const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  dev = static_cast<uint64_t>(st.st_dev);
  ino = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool OsFile::try_lock(uint64_t off, uint64_t len, bool exclusive) {
  struct flock fl = make_lock(exclusive ? F_WRLCK : F_RDLCK, off, len);
  int r;
  do r = lock_call(fd_, false, &fl);
  while (r < 0 && errno == EINTR);
  return r == 0;
}

void OsFile::unlock(uint64_t off, uint64_t len) {
  struct flock fl = make_lock(F_UNLCK, off, len);
  lock_call(fd_, false, &fl);
}

bool OsFile::lock_conflicts(uint64_t off, uint64_t len, bool exclusive) const {
  struct flock fl = make_lock(exclusive ? F_WRLCK : F_RDLCK, off, len);
  if (lock_call(fd_, true, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

bool OsFile::uses_ofd_locks() {
  return use_ofd();
}

char* OsFile::map(uint64_t len, bool writable) {
  if (writable) unsynced_ = true;
  if (map_ && map_writable_ == writable && len > 0 && len <= SIZE_MAX && !map_cut()) {
    // The slot is closed while the range moves, so the handler never zeroes
    // memory that is no longer ours.
    MapSlot& m = g_maps[slot_];
    m.begin.store(1, std::memory_order_release);
    m.end.store(0, std::memory_order_release);
    void* p =
        ::mremap(map_, static_cast<size_t>(map_len_), static_cast<size_t>(len), MREMAP_MAYMOVE);
    if (p != MAP_FAILED) {
      map_ = static_cast<char*>(p);
      map_len_ = len;
      m.end.store(reinterpret_cast<uintptr_t>(p) + len, std::memory_order_release);
      m.begin.store(reinterpret_cast<uintptr_t>(p), std::memory_order_release);
      return map_;
    }
    m.end.store(reinterpret_cast<uintptr_t>(map_) + map_len_, std::memory_order_release);
    m.begin.store(reinterpret_cast<uintptr_t>(map_), std::memory_order_release);
  }
  unmap();
  if (fd_ < 0 || len == 0 || len > SIZE_MAX || (writable && !writable_)) return nullptr;
  std::call_once(g_bus_installed, install_bus_handler);
  int slot = 0;
  for (uintptr_t free = 0; slot < kMapSlots; ++slot, free = 0)
    if (g_maps[slot].begin.compare_exchange_strong(free, 1)) break;
  if (slot == kMapSlots) return nullptr;  // too many at once: read the file instead
  const int prot = writable ? PROT_READ | PROT_WRITE : PROT_READ;
  void* p = ::mmap(nullptr, static_cast<size_t>(len), prot, MAP_SHARED, fd_, 0);
  MapSlot& m = g_maps[slot];
  if (p == MAP_FAILED) {
    m.begin.store(0, std::memory_order_release);
    return nullptr;
  }
  map_ = static_cast<char*>(p);
  map_len_ = len;
  map_writable_ = writable;
  slot_ = slot;
  m.cut.store(false, std::memory_order_relaxed);
  m.writable.store(writable, std::memory_order_relaxed);
  m.end.store(reinterpret_cast<uintptr_t>(p) + len, std::memory_order_release);
  m.begin.store(reinterpret_cast<uintptr_t>(p), std::memory_order_release);
  return map_;
}

void OsFile::unmap() {
  if (!map_) return;
  MapSlot& m = g_maps[slot_];
  m.begin.store(1, std::memory_order_release);
  m.end.store(0, std::memory_order_release);
  ::munmap(map_, static_cast<size_t>(map_len_));
  m.begin.store(0, std::memory_order_release);
  map_ = nullptr;
  map_len_ = 0;
  map_writable_ = false;
  slot_ = -1;
}

void drop_mapped_pages(char* p, uint64_t len) {
  if (p && len) ::madvise(p, static_cast<size_t>(len), MADV_DONTNEED);
}

void enter_mapped_pages(const char* p, uint64_t len) {
#ifdef MADV_POPULATE_READ
  // Fails short of the file's end without a signal: the pages before it are in.
  if (p && len) ::madvise(const_cast<char*>(p), static_cast<size_t>(len), MADV_POPULATE_READ);
#else
  (void)p, (void)len;
#endif
}

bool OsFile::map_cut() const {
  return map_ && g_maps[slot_].cut.load(std::memory_order_acquire);
}

bool OsFile::maps_coherently() const {
  struct statfs fs;
  return fd_ >= 0 && ::fstatfs(fd_, &fs) == 0 && coherent_file_system(fs.f_type);
}

// Magic numbers of statfs(2): the disk and memory file systems of Linux.
bool OsFile::coherent_file_system(int64_t magic) {
  switch (static_cast<uint32_t>(magic)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0xCA451A4E:  // bcachefs
    case 0x794C7630:  // overlayfs: a handle trusted is open for writing or alone, so copied up
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
      return true;
    default:
      return false;
  }
}

}  // namespace qel::store
