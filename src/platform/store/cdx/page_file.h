// The index file on disk: the store's file handle with the one byte-range
// lock the index format knows (the CDX read/write lock at 0x7FFFFFFE: shared
// for reading, exclusive for writing), taken with a bounded wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/store/os/os_file.h"

namespace qel::cdx {

class PageFile {
 public:
  enum class OpenResult { Ok, Missing, Denied, Other };

  PageFile() = default;
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  OpenResult open(const std::filesystem::path& p, bool writable);
  // Creates or empties the file.
  bool create(const std::filesystem::path& p);
  void close() {
    drop_mapping();
    map_on_ = false;
    f_.close();
  }
  bool is_open() const { return f_.is_open(); }
  bool writable() const { return f_.writable(); }

  bool read_at(uint64_t off, void* buf, size_t n);
  bool write_at(uint64_t off, const void* buf, size_t n);
  uint64_t size();  // 0 when unknown
  bool truncate(uint64_t size);
  // The end of the furthest write through this handle (or of the last truncate).
  uint64_t end_written() const { return end_written_; }
  bool sync() { return f_.sync(); }

  // On a file system whose mappings show what the file holds, pages inside
  // the file are read from a shared mapping, with no system call each: as
  // fresh as a read, since both see the one page cache. With `writes` (a
  // writable handle) they are also written into it, as visible to every
  // process as a write and as lasting when this one is killed; past
  // the end a write goes to the file (which grows it) and the mapping
  // follows. The size a read may reach is the one size() saw last or our
  // own writes made. A file cut short under the mapping by a program that
  // ignores our locks fails the read or write that finds it, and the
  // mapping goes.
  void use_mapping(bool writes);
  bool maps() const { return map_on_; }
  // Would a read of [off, off + n) come from the mapping?
  bool read_from_mapping(uint64_t off, size_t n) const { return map_on_ && off + n <= size_; }
  // Would a write of [off, off + n) go into the mapping?
  bool in_mapping(uint64_t off, size_t n) const {
    return map_on_ && map_writes_ && off + n <= size_;
  }

  // Waits a bounded while (about half a minute, see set_lock_wait_ms) for
  // the index lock; false when another handle keeps it all that time.
  bool lock(bool exclusive);
  // How long lock() waits, for every index file of the process (tests of a
  // stuck station shorten it).
  static void set_lock_wait_ms(long ms);
  static long lock_wait_ms();
  void unlock();

 private:
  // Where [off, off + n) lies in the mapping (grown to reach it), or null
  // when it is not in the file or not mapped.
  char* mapped_span(uint64_t off, size_t n);
  void drop_mapping();

  store::OsFile f_;
  uint64_t end_written_ = 0;
  bool map_on_ = false;
  bool map_writes_ = false;
  uint64_t size_ = 0;  // the file's size, known while the mapping is in use
  char* map_ = nullptr;
  uint64_t map_len_ = 0;
};

}  // namespace qel::cdx
