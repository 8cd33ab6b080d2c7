// The index file on disk: whole positioned reads and writes, size,
// truncation and the one byte-range lock the index format knows (the CDX
// read/write lock at 0x7FFFFFFE: shared for reading, exclusive for writing).
// Locks are open-file-description locks where the kernel has them, so two
// handles of one file in this process exclude each other as two processes do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace qel::cdx {

class PageFile {
 public:
  enum class OpenResult { Ok, Missing, Denied, Other };

  PageFile() = default;
  ~PageFile() { close(); }
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  OpenResult open(const std::filesystem::path& p, bool writable);
  // Creates or empties the file.
  bool create(const std::filesystem::path& p);
  void close();
  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  bool read_at(uint64_t off, void* buf, size_t n) const;  // false on a short read
  bool write_at(uint64_t off, const void* buf, size_t n);
  uint64_t size() const;  // 0 when unknown
  bool truncate(uint64_t size);
  bool sync();

  // Waits a bounded while (about half a minute) for the index lock; false when
  // another handle keeps it all that time.
  bool lock(bool exclusive);
  void unlock();

 private:
  int fd_ = -1;
  bool writable_ = false;
};

}  // namespace qel::cdx
