// The writes of one write session of a shared index file, kept beside it in
// <index file>.jrn before they go out: a station killed between two of them
// would leave a tree half old and half new (a split whose parent never
// learnt of its new page loses that page's keys), and the next station to
// take the index lock writes them all again.
//
// Contract:
// - A record holds the file header's free-list pointer and change counter
//   as the session found them (`seen`), then every write of the session in
//   order; the session's last write is the header with the counter raised.
//   It goes out in one write, with a checksum, before any of them: a record
//   cut short by the kill fails the checksum, and then nothing of the
//   session reached the index either.
// - A record is pending while the index header still holds its `seen`
//   bytes and the record was not said done: its writer died after the record
//   and before its last write. Every write session raises the counter, so a
//   finished record never matches again.
// - Only a holder of the exclusive index lock replays a record.
// - The journal only helps: when its file cannot be made or written the
//   session goes on without it.
// - A shared handle watches the file from its opening on: it makes it, empty,
//   when no station has yet, so that a record any station writes later lands
//   in the file it looks at, and reads its head through a mapping where the
//   file system allows (both under the index lock, at its first check), and
//   writes its records into that mapping too, the file grown to hold them
//   (never shrunk). The check for a pending record, made at every index
//   step, and a record's writing then cost no system call. Records are forgotten by clearing the
//   head in place, never by removing the file another handle watches.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/store/os/os_file.h"

namespace qel::cdx {

class PageJournal {
 public:
  explicit PageJournal(std::filesystem::path index);
  PageJournal(const PageJournal&) = delete;
  PageJournal& operator=(const PageJournal&) = delete;

  // A new record for a session that found the header bytes 4..11 `seen`.
  void start(const uint8_t seen[8]);
  void add(uint64_t off, const void* data, size_t n);
  // Writes the record; false when it could not be.
  bool write();
  // Says the record's writes are all out (so that no later state of the
  // file, such as one rebuilt by another program, is taken for its own).
  void done();
  // Forgets every record (the index file was made anew).
  static void clear(const std::filesystem::path& index);
  // From the next check on, makes the file when there is none and maps its
  // head (see above).
  void watch() { watch_ = true; }
  // Calls `fn(off, data, n)` for each write of the record built.
  template <typename Fn>
  void each(Fn&& fn) const {
    for (size_t at = kHead; at + 12 <= buf_.size();) {
      const uint64_t off = get64(&buf_[at]);
      const uint32_t n = get32(&buf_[at + 8]);
      fn(off, &buf_[at + 12], size_t{n});
      at += 12 + n;
    }
  }

  // Loads the record a dead writer left for an index whose header bytes
  // 4..11 are `now` (then each() gives its writes); false when none is pending.
  bool load_pending(const uint8_t now[8]);

  static std::filesystem::path path_for(const std::filesystem::path& index);

 private:
  static constexpr size_t kHead = 32;
  static uint64_t get64(const uint8_t* p);
  static uint32_t get32(const uint8_t* p);
  static uint64_t checksum(const uint8_t* p, size_t n);
  bool open_file(bool create);
  bool read_head(uint8_t* head);
  void map_head();
  void grow_mapping(size_t n);
  // Writes at the file's start, through the mapping where it can.
  bool put(const void* data, size_t n);

  std::filesystem::path path_;
  store::OsFile file_;
  bool failed_ = false;
  bool written_ = false;  // a record out and not yet said done
  bool watch_ = false;
  bool mapping_tried_ = false;
  char* head_ = nullptr;  // the mapped head
  uint64_t room_ = 0;     // bytes the writable mapping holds (0: only read through)
  std::vector<uint8_t> buf_;
};

}  // namespace qel::cdx
