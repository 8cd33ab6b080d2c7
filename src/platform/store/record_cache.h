// Records of one table kept in memory for reads in any order: tag walks,
// seeks and postings read records far apart, each a system call without it.
// The file is cut into blocks of whole records (about 4 kB each, record 1
// starting the first); a block is read whole on a miss and kept. Reads going
// forward block by block get a run of blocks read at once into a buffer of
// its own instead, so that a long scan does not push out what seeks keep.
// The table trusts the cache only while
// nobody else can write (exclusive use or the whole-table lock held) and
// clears it when that ends; its own writes keep it current.
//
// When the blocks read serve hardly any later read (a table far larger than
// the budget, read at random) a whole block per record costs more than it
// saves: lookups then report `worth_a_block() == false` and the table reads
// the one record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qel::store {

class RecordCache {
 public:
  static constexpr size_t kBlockBytes = 4096;
  static constexpr size_t kDefaultBudget = size_t{32} << 20;
  static constexpr uint32_t kReadAhead = 16;  // blocks read at once going forward

  explicit RecordCache(size_t budget_bytes = kDefaultBudget) : budget_(budget_bytes) {}

  // Forgets every block; `record_len` 0 keeps the current length.
  void clear(uint32_t record_len = 0);

  // The bytes of `recno`, or nullptr when no block holds them.
  const char* find(uint32_t recno);

  // What to read for a miss on `recno` of a table of `count` records:
  // the first record and how many (whole blocks, ahead when sequential).
  struct Span {
    uint32_t first = 0, n = 0;
    bool run = false;  // read ahead into the run buffer
  };
  Span span_for(uint32_t recno, uint32_t count) const;
  // Where the span's n * record length bytes are to be read; then
  // filled(span) when they were, or nothing when the read failed.
  char* fill(const Span& span);
  void filled(const Span& span);
  // Keeps `n` records from `first` (a copy), as fill and filled do.
  void put(uint32_t first, uint32_t n, const char* bytes);

  // A record read by itself from a mapping of the file: read where it lies,
  // not copied. The mapping shows the file as it stands, and the table
  // copies the record before the mapping moves or goes, so a copy would only
  // cost the record's cache lines (a stock card's are many, a grid row reads
  // a few). Each page it lies on is touched, so that a cut under the mapping
  // shows to the caller's check at once. Null without a record length.
  const char* keep(uint32_t recno, const char* rec) const;
  // Nothing kept by keep() to let go of; the table's call stays for a
  // record that proved wrong.
  void drop(uint32_t) {}

  // A record written by the table: a held copy follows it, and a block that
  // ends right before it grows by it (an append).
  void written(uint32_t recno, const char* rec);

  // False while four blocks read serve fewer than one later read (a block
  // costs little more than one record to read), but for one miss in 16, so
  // that blocks still come in and a change of pattern is noticed. Counted
  // per block, not per miss: reads that go on to the neighbours of the
  // records read before pay even while most reads miss.
  bool worth_a_block() const { return misses_ < 64 || hits_ * 4 >= blocks_ || (misses_ & 15) == 0; }

  uint32_t records_per_block() const { return per_block_; }

 private:
  struct Slot {
    std::unique_ptr<char[]> data;
    uint32_t block = 0;
    uint32_t n = 0;  // records held from the block's first
    bool used = false, live = false;
  };
  Slot* slot_of(uint32_t block);
  const char* where(uint32_t recno) const;  // held bytes of recno, no counting
  void ahead(uint32_t recno);
  static constexpr uint32_t kPrefetchRecords = 8;
  uint32_t last_found_ = 0;
  Slot& take_slot();
  Slot* filling_ = nullptr;
  void count(bool hit);

  size_t budget_;
  uint32_t record_len_ = 0, per_block_ = 1;
  std::vector<Slot> slots_;
  std::vector<uint32_t> where_;  // block -> slot, kNone where none
  static constexpr uint32_t kNone = UINT32_MAX;
  void map(uint32_t block, uint32_t slot);
  // The slot's index, noted as made live since the last clear.
  uint32_t lit(const Slot* s);
  std::vector<uint32_t> lit_;
  bool lit_all_ = false;  // more were made live than noted: clear visits all
  void unmap(uint32_t block);
  size_t hand_ = 0;
  Slot* last_ = nullptr;  // the slot found last: walks stay in one block a while
  std::unique_ptr<char[]> run_;
  uint32_t run_first_ = 0, run_n_ = 0, run_size_ = 0;
  uint32_t last_missed_ = UINT32_MAX;
  uint32_t hits_ = 0, misses_ = 0, blocks_ = 0;  // blocks: taken into slots
};

}  // namespace qel::store
