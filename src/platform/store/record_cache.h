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

// Asks memory for the cache lines of `len` bytes from `p` (a hint: nothing
// is read). Four lines a round: the loop costs little beside the hints.
// The empty volatile statement keeps the compiler from taking a routine
// that only hints for one without effect, whose calls it may drop.
inline void prefetch_bytes(const char* p, size_t len) {
  size_t n = (len + 63) / 64;
  for (; n >= 4; n -= 4, p += 256) {
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
    __builtin_prefetch(p + 192);
  }
  for (; n != 0; --n, p += 64) __builtin_prefetch(p);
  asm volatile("");
}

class RecordCache {
 public:
  static constexpr size_t kBlockBytes = 4096;
  static constexpr size_t kDefaultBudget = size_t{32} << 20;
  static constexpr uint32_t kReadAhead = 16;  // blocks read at once going forward

  explicit RecordCache(size_t budget_bytes = kDefaultBudget) : budget_(budget_bytes) {}

  // Forgets every block; `record_len` 0 keeps the current length.
  void clear(uint32_t record_len = 0);

  // The bytes of `recno`, or nullptr when no block holds them.
  const char* find(uint32_t recno) {
    // Nothing held at all (a pass reading each record once): a miss.
    if (singles_used_ == 0 && singles_only() && record_len_ != 0 && recno != 0)
      return count(false), nullptr;
    return find_held(recno);
  }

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

  // Keeps a copy of record `recno` by itself (read from a mapping, where a
  // whole block costs more to copy than it saves) and returns where it is;
  // it stays there until clear(). Null past the budget: nothing kept.
  // `ahead` false: the caller has asked memory for the records to come
  // itself (a tag walk's hints), and the next one in the file is not asked.
  const char* keep(uint32_t recno, const char* rec, bool ahead = true);
  // Lets go of the copy keep() made of `recno` (it proved wrong).
  void drop(uint32_t recno);

  // No block nor run held: only copies kept one by one (a hold's).
  bool singles_only() const { return run_n_ == 0 && lit_.empty() && !lit_all_; }
  // find() and, on a miss, keep() of `rec` in one look, for singles_only():
  // the copy held of `recno` (`copied` false) or the one made now (true);
  // null past the budget, with nothing kept.
  const char* find_or_keep(uint32_t recno, const char* rec, bool ahead, bool& copied);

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
  const char* find_held(uint32_t recno);
  void count(bool hit) {
    ++(hit ? hits_ : misses_);
    // Recent reads count most.
    if (hits_ + misses_ >= 8192) hits_ /= 2, misses_ /= 2, blocks_ /= 2;
  }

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
  // Records kept one by one, in chunks that never move; found through an
  // open-addressed table whose entries count only when stamped with the
  // present round, so that a clear (every hold's end) forgets them at once.
  struct SingleEntry {
    uint32_t recno = 0;
    uint32_t index = 0;  // in the chunks
    uint32_t round = 0;  // 0: never used
  };
  std::vector<SingleEntry> single_table_;  // a power of two long, or empty
  uint32_t round_ = 1;
  std::vector<std::unique_ptr<char[]>> single_chunks_;
  size_t singles_used_ = 0;
  uint32_t last_kept_ = 0;  // the record keep() copied last this round
  static constexpr size_t kSinglesPerChunk = 64;
  static constexpr uint32_t kDropped = UINT32_MAX;  // an entry let go of: passed over, not reused
  char* single_at(uint32_t index) const {
    return single_chunks_[index / kSinglesPerChunk].get() +
           size_t{index % kSinglesPerChunk} * record_len_;
  }
  SingleEntry* single_entry(uint32_t recno) const;
  // The copy of `rec` made for `recno` (keep() and find_or_keep()).
  [[gnu::always_inline]] inline const char* copy_in(SingleEntry& e, uint32_t recno,
                                                     const char* rec, bool ahead);
  char* single_of(uint32_t recno) const {
    if (singles_used_ == 0) return nullptr;
    const SingleEntry* e = single_entry(recno);
    return e ? single_at(e->index) : nullptr;
  }
  void grow_singles();
};

}  // namespace qel::store
