// A file handle of the table store: positioned reads and writes, size,
// truncation, forcing to disk and POSIX byte-range locks. The only place in
// the store that talks to the operating system about files.
//
// Locks are Linux open-file-description locks (F_OFD_*): they belong to this
// handle, so two handles of one file in one process exclude each other (USE
// ... AGAIN) and closing one handle leaves the other's locks alone. Where the
// kernel lacks them the classic per-process fcntl locks are used instead;
// then both of those properties are lost (see uses_ofd_locks()).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qel::store {

class OsFile {
 public:
  enum class Access { Read, ReadWrite };
  enum class OpenResult { Ok, Missing, Denied, ReadOnlyFs, Other };

  OsFile() = default;
  ~OsFile() { close(); }
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;
  OsFile(OsFile&& o) noexcept
      : fd_(o.fd_),
        writable_(o.writable_),
        map_(o.map_),
        map_len_(o.map_len_),
        map_writable_(o.map_writable_),
        behind_asked_(o.behind_asked_),
        slot_(o.slot_) {
    o.fd_ = -1;
    o.behind_asked_ = false;
    o.map_ = nullptr;
  }
  OsFile& operator=(OsFile&& o) noexcept;

  OpenResult open(const std::filesystem::path& p, Access access);
  // Creates (or empties, when `truncate`) a file for reading and writing.
  bool create(const std::filesystem::path& p, bool truncate);
  void close();
  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  // Whole transfers: false on a short read (end of file) or an error.
  bool read_at(uint64_t off, void* buf, size_t n) const;
  // Reads up to `n` bytes; returns how many (0 at the end, -1 on error).
  long read_some_at(uint64_t off, void* buf, size_t n) const;
  bool write_at(uint64_t off, const void* buf, size_t n);
  uint64_t size() const;  // 0 when unknown
  bool truncate(uint64_t size);
  // Makes the file at least `size` bytes long, never shorter and with what
  // it holds left alone, safely against other handles growing it at once;
  // false where the file system cannot.
  bool extend(uint64_t size);
  // As extend, where no other handle writes the file meanwhile: the new
  // room is also written with zeros, so its pages are cached cheaply.
  bool extend_alone(uint64_t size);
  bool sync();
  // Starts what this file holds unwritten on its way to the disk, on a
  // thread of its own, and returns at once: a later sync finds little left
  // to wait for (a hint: nothing is reported).
  void write_behind();
  // False only after a sync with no write through this handle since (a
  // writable mapping counts as written): such a file has nothing to force.
  bool unsynced() const { return unsynced_; }

  // Device and inode, to know two paths as one file.
  bool identity(uint64_t& dev, uint64_t& ino) const;

  // Byte-range locks; never wait. `exclusive` false gives a read (shared) lock.
  bool try_lock(uint64_t off, uint64_t len, bool exclusive);
  void unlock(uint64_t off, uint64_t len);
  // Would a lock of this kind conflict with one held by another handle?
  bool lock_conflicts(uint64_t off, uint64_t len, bool exclusive) const;

  static bool uses_ofd_locks();

  // A shared mapping of the first `len` bytes, in place of the one held
  // before (it may reach past the end, for data still to be written; only
  // bytes in the file may be touched). A writable one needs a handle open
  // for writing. A mapping made again with the same access grows or shrinks
  // where it is, so pages already touched need no new fault. Null when it
  // cannot be made.
  char* map(uint64_t len, bool writable = false);
  void unmap();
  // A file cut short under the mapping (by a program that ignores our locks)
  // does not bring the process down: the pages past its end read as zeros
  // from then on (a write there goes nowhere), and this says so.
  bool map_cut() const;
  // Does a mapping of this file see what other processes write through
  // their own handles? Only where the file system keeps one page cache for
  // everybody: a network or user-space file system need not.
  bool maps_coherently() const;
  static bool coherent_file_system(int64_t magic);

 private:
  int fd_ = -1;
  bool writable_ = false;
  char* map_ = nullptr;
  uint64_t map_len_ = 0;
  bool map_writable_ = false;
  bool unsynced_ = true;
  bool behind_asked_ = false;
  int slot_ = -1;  // where the fault handler finds the mapping
};

}  // namespace qel::store
