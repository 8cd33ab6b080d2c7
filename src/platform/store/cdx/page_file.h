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
  void close() { f_.close(); }
  bool is_open() const { return f_.is_open(); }
  bool writable() const { return f_.writable(); }

  bool read_at(uint64_t off, void* buf, size_t n) const { return f_.read_at(off, buf, n); }
  bool write_at(uint64_t off, const void* buf, size_t n) {
    if (!f_.write_at(off, buf, n)) return false;
    if (off + n > end_written_) end_written_ = off + n;
    return true;
  }
  uint64_t size() const { return f_.size(); }  // 0 when unknown
  bool truncate(uint64_t size) {
    if (!f_.truncate(size)) return false;
    end_written_ = size;
    return true;
  }
  // The end of the furthest write through this handle (or of the last truncate).
  uint64_t end_written() const { return end_written_; }
  bool sync() { return f_.sync(); }

  // Waits a bounded while (about half a minute) for the index lock; false when
  // another handle keeps it all that time.
  bool lock(bool exclusive);
  void unlock();

 private:
  store::OsFile f_;
  uint64_t end_written_ = 0;
};

}  // namespace qel::cdx
