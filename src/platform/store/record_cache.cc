#include "platform/store/record_cache.h"

#include <algorithm>
#include <cstring>

namespace qel::store {

void RecordCache::clear(uint32_t record_len) {
  if (record_len != 0 && record_len != record_len_) {
    record_len_ = record_len;
    per_block_ = std::max<uint32_t>(1, static_cast<uint32_t>(kBlockBytes / record_len));
    slots_.clear();
    where_.clear();
    lit_.clear();
    single_table_.clear();
    single_chunks_.clear();
  }
  // The block table keeps its size, so that filling the cache again after
  // each lock or hold does not grow it anew: only held blocks' entries go,
  // and of the slots only those filled since the last clear are visited (a
  // hold over a screenful fills a few of thousands).
  auto forget = [&](uint32_t i) {
    Slot& s = slots_[i];
    if (s.block < where_.size() && where_[s.block] == i) where_[s.block] = kNone;
    s.live = false;
  };
  if (lit_all_)
    for (uint32_t i = 0; i < slots_.size(); ++i) forget(i);
  else
    for (uint32_t i : lit_) forget(i);
  lit_.clear();
  lit_all_ = false;
  hand_ = 0;
  last_ = nullptr;
  filling_ = nullptr;
  run_n_ = 0;
  last_missed_ = UINT32_MAX;
  last_found_ = 0;
  hits_ = misses_ = blocks_ = 0;
  singles_used_ = 0;
  last_kept_ = 0;
  if (++round_ == 0) {  // stamps come round again: the old ones must not count
    for (SingleEntry& e : single_table_) e.round = 0;
    round_ = 1;
  }
}

RecordCache::SingleEntry* RecordCache::single_entry(uint32_t recno) const {
  if (single_table_.empty()) return nullptr;
  const size_t mask = single_table_.size() - 1;
  for (size_t i = (recno * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
    const SingleEntry& e = single_table_[i];
    if (e.round != round_) return nullptr;
    if (e.recno == recno) return e.index == kDropped ? nullptr : const_cast<SingleEntry*>(&e);
  }
}

// Twice the room of the records kept, so that a probe ends soon.
void RecordCache::grow_singles() {
  std::vector<SingleEntry> old;
  old.swap(single_table_);
  single_table_.resize(std::max<size_t>(64, old.size() * 2));
  const size_t mask = single_table_.size() - 1;
  for (const SingleEntry& e : old) {
    if (e.round != round_ || e.index == kDropped) continue;
    size_t i = (e.recno * 0x9E3779B1u) & mask;
    while (single_table_[i].round == round_) i = (i + 1) & mask;
    single_table_[i] = e;
  }
}

inline const char* RecordCache::copy_in(SingleEntry& e, uint32_t recno, const char* rec,
                                       bool ahead) {
  char* at = nullptr;
  if (e.round == round_ && e.index != kDropped) {
    at = single_at(e.index);
  } else {
    if ((singles_used_ + 1) * record_len_ > budget_) return nullptr;  // read again instead
    const size_t chunk = singles_used_ / kSinglesPerChunk;
    if (chunk == single_chunks_.size())
      // Not cleared: each record is copied in before it is read.
      single_chunks_.push_back(
          std::make_unique_for_overwrite<char[]>(kSinglesPerChunk * record_len_));
    const uint32_t index = static_cast<uint32_t>(singles_used_++);
    at = single_at(index);
    // A copy let go of keeps its entry, which takes the new one.
    e = {recno, index, round_};
  }
  std::memcpy(at, rec, record_len_);
  // The record kept before it was the one before it: a walk forward in the
  // file's order (a screenful), so the next record's bytes are asked of
  // memory now and its copy waits on no cache line. A prefetch past the
  // mapping's end is ignored.
  const bool forward = recno == last_kept_ + 1;
  last_kept_ = recno;
  if (forward && ahead) prefetch_bytes(rec + record_len_, record_len_);
  return at;
}

const char* RecordCache::keep(uint32_t recno, const char* rec, bool ahead) {
  if (record_len_ == 0 || recno == 0) return nullptr;
  if ((singles_used_ + 1) * 2 > single_table_.size()) grow_singles();
  // One probe finds the record's entry or the free one it goes to: keep()
  // follows a find() that missed, so the record is seldom held already.
  const size_t mask = single_table_.size() - 1;
  size_t i = (recno * 0x9E3779B1u) & mask;
  while (single_table_[i].round == round_ && single_table_[i].recno != recno) i = (i + 1) & mask;
  return copy_in(single_table_[i], recno, rec, ahead);
}

const char* RecordCache::find_or_keep(uint32_t recno, const char* rec, bool ahead, bool& copied) {
  copied = false;
  if (record_len_ == 0 || recno == 0) return nullptr;
  if ((singles_used_ + 1) * 2 > single_table_.size()) grow_singles();
  const size_t mask = single_table_.size() - 1;
  size_t i = (recno * 0x9E3779B1u) & mask;
  while (single_table_[i].round == round_ && single_table_[i].recno != recno) i = (i + 1) & mask;
  SingleEntry& e = single_table_[i];
  const bool held = e.round == round_ && e.index != kDropped;
  count(held);
  if (held) return single_at(e.index);
  const char* at = copy_in(e, recno, rec, ahead);
  copied = at != nullptr;
  return at;
}

void RecordCache::drop(uint32_t recno) {
  if (singles_used_ == 0) return;
  if (SingleEntry* e = single_entry(recno)) e->index = kDropped;
}

RecordCache::Slot* RecordCache::slot_of(uint32_t block) {
  return block < where_.size() && where_[block] != kNone ? &slots_[where_[block]] : nullptr;
}

void RecordCache::map(uint32_t block, uint32_t slot) {
  if (block >= where_.size()) where_.resize(std::max<size_t>(block + 1, where_.size() * 2), kNone);
  where_[block] = slot;
}

void RecordCache::unmap(uint32_t block) {
  if (block < where_.size()) where_[block] = kNone;
}

const char* RecordCache::where(uint32_t recno) const {
  if (recno >= run_first_ && recno - run_first_ < run_n_)
    return run_.get() + size_t{recno - run_first_} * record_len_;
  const uint32_t block = (recno - 1) / per_block_, at = (recno - 1) % per_block_;
  const Slot* s =
      block < where_.size() && where_[block] != kNone ? &slots_[where_[block]] : nullptr;
  return s && s->live && at < s->n ? s->data.get() + size_t{at} * record_len_ : nullptr;
}

// Going forward record by record, the records a few steps on are asked of
// memory now: a scan then waits on no cache line of its own.
void RecordCache::ahead(uint32_t recno) {
  const bool forward = recno == last_found_ + 1;
  last_found_ = recno;
  if (!forward) return;
  const uint32_t target = recno + kPrefetchRecords;
  if (const char* p = where(target)) prefetch_bytes(p, record_len_);
}

const char* RecordCache::find_held(uint32_t recno) {
  if (record_len_ == 0 || recno == 0) return nullptr;
  // No block nor run held (a hold's copies only): nothing to look ahead in.
  if (singles_only()) {
    const char* single = single_of(recno);
    count(single != nullptr);
    return single;
  }
  ahead(recno);
  if (recno >= run_first_ && recno - run_first_ < run_n_) {
    count(true);
    return run_.get() + size_t{recno - run_first_} * record_len_;
  }
  const uint32_t block = (recno - 1) / per_block_, at = (recno - 1) % per_block_;
  Slot* s = last_ && last_->live && last_->block == block ? last_ : slot_of(block);
  if (s == nullptr || at >= s->n) {
    const char* single = single_of(recno);
    count(single != nullptr);
    return single;
  }
  s->used = true;
  last_ = s;
  count(true);
  return s->data.get() + size_t{at} * record_len_;
}

RecordCache::Span RecordCache::span_for(uint32_t recno, uint32_t count) const {
  if (recno == 0 || recno > count) return {};
  const uint32_t block = (recno - 1) / per_block_;
  const bool run = block == last_missed_ + 1 || block == 0;
  const uint32_t blocks = run ? kReadAhead : 1;
  const uint32_t first = block * per_block_ + 1;
  const uint64_t end =
      std::min<uint64_t>(count, uint64_t{first} - 1 + uint64_t{blocks} * per_block_);
  return {first, static_cast<uint32_t>(end - first + 1), run};
}

char* RecordCache::fill(const Span& span) {
  filling_ = nullptr;
  if (record_len_ == 0 || span.n == 0) return nullptr;
  if (span.run) {
    const uint32_t want = span.n * record_len_;
    if (run_size_ < want) {
      run_ = std::make_unique_for_overwrite<char[]>(want);
      run_size_ = want;
    }
    run_n_ = 0;
    return run_.get();
  }
  const uint32_t block = (span.first - 1) / per_block_;
  if (Slot* held = slot_of(block)) {  // a block that has grown since: read again
    unmap(block);
    held->live = false;
  }
  Slot& s = take_slot();
  s.live = false;
  filling_ = &s;
  return s.data.get();
}

void RecordCache::filled(const Span& span) {
  last_missed_ = (span.first + span.n - 2) / per_block_;
  if (span.run) {
    run_first_ = span.first;
    run_n_ = span.n;
    return;
  }
  if (!filling_) return;
  Slot& s = *filling_;
  filling_ = nullptr;
  s.block = (span.first - 1) / per_block_;
  s.n = span.n;
  s.live = true;
  s.used = false;
  map(s.block, lit(&s));
}

uint32_t RecordCache::lit(const Slot* s) {
  const uint32_t i = static_cast<uint32_t>(s - slots_.data());
  if (lit_.size() < slots_.size())
    lit_.push_back(i);
  else
    lit_all_ = true;
  return i;
}

RecordCache::Slot& RecordCache::take_slot() {
  ++blocks_;
  const size_t block_bytes = size_t{per_block_} * record_len_;
  const size_t most = std::max<size_t>(1, budget_ / block_bytes);
  if (slots_.size() < most) {
    if (slots_.capacity() < most) slots_.reserve(most);  // never moved: last_ points in
    slots_.emplace_back();
    slots_.back().data = std::make_unique_for_overwrite<char[]>(block_bytes);
    return slots_.back();
  }
  // Second chance: a block read since the hand last passed stays once more.
  for (;;) {
    Slot& s = slots_[hand_];
    hand_ = (hand_ + 1) % slots_.size();
    if (!s.live) return s;
    if (s.used) {
      s.used = false;
      continue;
    }
    unmap(s.block);
    s.live = false;
    return s;
  }
}

void RecordCache::put(uint32_t first, uint32_t n, const char* bytes) {
  if (record_len_ == 0 || first == 0 || n == 0) return;
  for (uint32_t done = 0; done < n;) {
    const uint32_t recno = first + done;
    const uint32_t block = (recno - 1) / per_block_, at = (recno - 1) % per_block_;
    const uint32_t take = std::min(per_block_ - at, n - done);
    Slot* s = slot_of(block);
    if (s == nullptr) {
      if (at != 0) {  // a block is held from its first record only
        done += take;
        continue;
      }
      s = &take_slot();
      s->block = block;
      s->n = 0;
      s->live = true;
      s->used = false;
      map(block, lit(s));
    }
    if (at <= s->n) {
      std::memcpy(s->data.get() + size_t{at} * record_len_, bytes + size_t{done} * record_len_,
                  size_t{take} * record_len_);
      s->n = std::max(s->n, at + take);
    }
    done += take;
  }
  last_missed_ = (first + n - 2) / per_block_;
  run_n_ = 0;  // what it held may be older than this
}

void RecordCache::written(uint32_t recno, const char* rec) {
  if (record_len_ == 0 || recno == 0) return;
  if (recno >= run_first_ && recno - run_first_ < run_n_)
    std::memcpy(run_.get() + size_t{recno - run_first_} * record_len_, rec, record_len_);
  if (char* single = single_of(recno)) std::memcpy(single, rec, record_len_);
  const uint32_t block = (recno - 1) / per_block_, at = (recno - 1) % per_block_;
  Slot* s = slot_of(block);
  if (s == nullptr || at > s->n) return;
  std::memcpy(s->data.get() + size_t{at} * record_len_, rec, record_len_);
  if (at == s->n) ++s->n;
}

}  // namespace qel::store
