// Records of a DbfTable: reading, decoding, replacing, appending, deleting.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/dbf_table.h"
#include "platform/store/lock_layout.h"
#include "platform/store/os/mapped_pages.h"
#include "platform/store/store_errors.h"

namespace qel::store {

namespace {
// The table of this thread whose shared append waits for its values.
thread_local DbfTable* waiting_table = nullptr;
// The tables of this thread whose changed records wait for one write.
thread_local std::vector<DbfTable*> pending_tables;
// Depth of cover_pending: a journal of the caller's undoes every change.
thread_local int covered = 0;

bool binary_memo(const FieldSlot& f) {
  return f.def.binary() || f.def.type != 'M';
}
}  // namespace

uint32_t DbfTable::refresh() {
  // Our append waiting for its values holds the header lock: the file's
  // count is ours less that record.
  if (sole_writer() || append_waits()) return h_.count;
  // Appends of another handle of ours waiting in a run: their count first.
  write_others_pending();
  if (!opts_.check_header) return h_.count = records_in_size(h_, file_.size());
  // A count read from the file again and again (an empty table looked in
  // at every screenful, never mapped for records) is read through a mapping
  // of the header from then on.
  if (!map_ && ++count_reads_ >= kMapAfterCounts) map_count();
  // Through a mapping where there is one: the file system shows every
  // station's count in it, written in one aligned store (see save_count).
  if (map_ && map_coherent_ && map_len_ >= 8) {
    const uint32_t v =
        __atomic_load_n(reinterpret_cast<const uint32_t*>(map_ + 4), __ATOMIC_ACQUIRE);
    if (!file_.map_cut()) {
      char c[4];
      std::memcpy(c, &v, 4);
      return h_.count = get_le32(c);
    }
    unmap_records();
    count_reads_ = 0;
  }
  char c[4];
  if (file_.read_at(4, c, 4)) h_.count = get_le32(c);
  return h_.count;
}

bool DbfTable::map_count() {
  if (!map_coherent_ || map_refused_ || h_.header_len < 8) return false;
  own();
  // Writable where the handle is, as every mapping of it (see map_writable).
  map_ = file_.map(h_.header_len, file_.writable() && !read_only_);
  map_len_ = map_ ? h_.header_len : 0;
  mapped_ = 0;
  if (!map_) map_refused_ = true;
  return map_ != nullptr;
}

bool DbfTable::read_into(uint32_t recno, std::string& buf) {
  if (&buf == &rec_) view_ = nullptr;
  buf.resize(h_.record_len);
  return file_.read_at(record_offset(recno), buf.data(), h_.record_len);
}

// A shared record is read from the mapping, once the handle has one or has
// read records one at a time for a while (a table opened for a record or two
// is not mapped for it; one browsed record by record is): the file system
// shows every station's writes in it as a read would (under a lock just
// taken, the lock keeps the record's other writers out), without a system
// call.
bool DbfTable::read_fresh(uint32_t recno) {
  if (const char* p = pending_at(recno)) {
    rec_.assign(p, h_.record_len);
    view_ = nullptr;
    return true;
  }
  const bool map = map_ || fresh_reads_ >= kMapAfterReads || ++fresh_reads_ == kMapAfterReads;
  const char* m = map ? held_mapping(recno) : nullptr;
  // A file cut inside the record's last page reads as zeros there: a record
  // ending in a zero byte (a cut, or a null-flag byte) is read with a call,
  // which tells a short file.
  if (m && m[h_.record_len - 1] != 0) {
    rec_.assign(m, h_.record_len);
    view_ = nullptr;
    if (!file_.map_cut()) return true;
    unmap_records();
  }
  return read_into(recno, rec_);
}

bool DbfTable::read(uint32_t recno) {
  // The common read: nothing under way or waiting to go out, nor the record
  // one kept in memory; what the general way below then comes to at once.
  if (!changing_ && append_locked_ == 0 && unwritten_ == 0 && !other_pending() &&
      recno - 1 < h_.count && !in_pending(recno) && !in_tail(recno)) {
    const bool ok = sole_writer() ? read_mapped(recno)
                    : held_       ? read_cached(recno)
                                  : read_fresh(recno);
    if (!ok) return read_failed(recno);
    recno_ = recno;
    return true;
  }
  return read_any(recno);
}

bool DbfTable::read_failed(uint32_t recno) {
  own();
  recno_ = 0;
  return fail(err::kTableDamaged, "GO " + std::to_string(recno));
}

bool DbfTable::read_any(uint32_t recno) {
  if (changing_) end_change(false);
  if (append_locked_ != 0) leave_appended(recno);
  write_others_pending();
  if (recno == 0) return own(), recno_ = 0, false;
  if (recno > h_.count && recno > refresh()) return own(), recno_ = 0, false;
  if (const char* p = pending_at(recno)) {
    view_ = nullptr;
    rec_.assign(p, h_.record_len);
    recno_ = recno;
    return true;
  }
  if (recno == unwritten_ || in_tail(recno)) {
    view_ = nullptr;
    if (recno == unwritten_)
      rec_.assign(unwritten_rec_, 0, h_.record_len);
    else
      rec_.assign(tail_, size_t{recno - tail_first_} * h_.record_len, h_.record_len);
    recno_ = recno;
    return true;
  }
  if (unwritten_ != 0 && !write_unwritten_record()) return recno_ = 0, false;
  bool ok = sole_writer() ? read_mapped(recno)
            : held_       ? read_cached(recno)
                          : read_fresh(recno);
  if (!ok) return read_failed(recno);
  recno_ = recno;
  return true;
}

bool DbfTable::load_copy(uint32_t recno, std::string_view raw) {
  end_change(false);
  if (recno == 0 || raw.size() != h_.record_len) return false;
  leave_appended(recno);
  view_ = nullptr;
  rec_.assign(raw);
  recno_ = recno;
  return true;
}

void DbfTable::hold_reads(bool on) {
  if (!shared() || held_ == on) return;
  // Changes go out as they are made again from here on: those kept go first.
  if (!on) write_pending();
  held_ = on;
  if (!on && !sole_writer()) forget_reads();
}

// While nobody else can write, records come from the cache; our own writes
// keep it current.
bool DbfTable::read_cached(uint32_t recno) {
  // The common held read of a shared table: the mapping covers the record
  // and the cache holds the hold's copies alone, so one look finds the copy
  // or makes it (as find, held_mapping and keep below would).
  if (!read_once_ && held_ && rcache_.singles_only() && map_ && map_coherent_ && !map_refused_ &&
      recno - 1 < h_.count && record_offset(recno + 1) <= map_len_ && !sole_writer()) {
    bool copied = false;
    const char* m = map_ + record_offset(recno);
    const char* kept = rcache_.find_or_keep(recno, m, !hinted_, copied);
    if (kept && !copied) return view_ = kept, true;
    hinted_ = false;
    touch();
    return read_copied(recno, m, kept);
  }
  if (const char* p = rcache_.find(recno)) {
    view_ = p;
    return true;
  }
  // A cut is looked for once the record is touched or copied (below).
  if (const char* m = mapped_for_hold(recno)) {
    // A pass reading each record once reads it where the mapping shows it;
    // one ending in a zero byte may be cut short, and is copied (below).
    if (read_once_ && m[h_.record_len - 1] != 0 && !file_.map_cut()) {
      hinted_ = false;
      view_ = m;
      return true;
    }
    // Copied once, into the copy the hold keeps, and read from there.
    const char* kept = read_once_ ? nullptr : rcache_.keep(recno, m, !hinted_);
    hinted_ = false;
    return read_copied(recno, m, kept);
  }
  return read_block(recno);
}

// The record at `m` in the mapping, as copied into the hold's copy `kept`
// (or into the buffer where none is kept). Cut short under the mapping:
// zeros were copied, the file decides.
bool DbfTable::read_copied(uint32_t recno, const char* m, const char* kept) {
  if (!kept) rec_.assign(m, h_.record_len);
  view_ = kept;
  if (!file_.map_cut()) return true;
  if (kept) rcache_.drop(recno);
  view_ = nullptr;
  unmap_records();
  return read_block(recno);
}

bool DbfTable::read_block(uint32_t recno) {
  if (!rcache_.worth_a_block()) return read_into(recno, rec_);
  const RecordCache::Span sp = rcache_.span_for(recno, h_.count);
  char* into = rcache_.fill(sp);
  // A short file: let the single read decide.
  if (!into || !file_.read_at(record_offset(sp.first), into, size_t{sp.n} * h_.record_len))
    return read_into(recno, rec_);
  overlay_pending(sp.first, sp.n, into);
  rcache_.filled(sp);
  view_ = into + size_t{recno - sp.first} * h_.record_len;
  return true;
}

// Held reads of a shared table copy a record from a mapping of the file, as
// a read would, without a system call and without the rest of its block:
// the file system shows every station's writes in it, and the records up
// to the count are in the file.
const char* DbfTable::held_mapping(uint32_t recno, bool check_cut) {
  if (sole_writer() || !map_coherent_ || map_refused_ || recno == 0 || recno > h_.count)
    return nullptr;
  const bool covered = map_ && record_offset(recno + 1) <= map_len_;
  if (!covered && (!map_records(recno) || record_offset(recno + 1) > map_len_)) return nullptr;
  if (!check_cut || !file_.map_cut()) return touch(), map_ + record_offset(recno);
  unmap_records();  // mapped again at the next read
  return nullptr;
}

const char* DbfTable::in_memory_run(uint32_t r, uint32_t& n) {
  n = 0;
  const uint32_t len = h_.record_len;
  // Copies a hold keeps, and records not mapped, go one at a time.
  const bool run = len != 0 && r - 1 < h_.count && map_ && !other_pending() &&
                   (sole_writer() ? r <= mapped_ : !held_ && map_coherent_);
  if (!run || r == unwritten_ || in_tail(r) || in_pending(r)) return in_memory_run_single(r, n);
  uint64_t last = std::min<uint64_t>(h_.count, r + std::max<uint32_t>(1, kRunBytes / len) - 1);
  if (sole_writer())
    last = std::min<uint64_t>(last, mapped_);
  else
    last = std::min<uint64_t>(last, map_len_ > h_.header_len ? (map_len_ - h_.header_len) / len : 0);
  // Records this handle keeps apart from the file end the run before them.
  if (unwritten_ > r && unwritten_ <= last) last = unwritten_ - 1;
  if (tail_first_ > r && tail_first_ <= last) last = tail_first_ - 1;
  if (pend_n_ && pend_first_ > r && pend_first_ <= last) last = pend_first_ - 1;
  if (last < r) return in_memory_run_single(r, n);
  const uint64_t from = record_offset(r), to = record_offset(static_cast<uint32_t>(last) + 1);
  if ((touched_ += to - from) > kKeepBytes) release_mapped_pages();
  // Every page of the run touched: a file cut under it shows now. Shared, a
  // run whose last record ends in a zero byte may end past the file: the
  // records go one at a time then. The touch faults the pages in: a fault
  // enters the page cache's pages around it at once, which costs less than
  // asking for them ahead or copying the run out by a read.
  for (uint64_t a = from; a < to; a = (a | 4095) + 1) (void)*(volatile const char*)(map_ + a);
  (void)*(volatile const char*)(map_ + to - 1);
  if (file_.map_cut()) {
    unmap_records();
    return nullptr;
  }
  if (!sole_writer() && map_[to - 1] == 0) return in_memory_run_single(r, n);
  scanned_ = static_cast<uint32_t>(last);
  n = static_cast<uint32_t>(last - r + 1);
  return map_ + from;
}

const char* DbfTable::in_memory_run_single(uint32_t r, uint32_t& n) {
  const char* p = in_memory(r);
  n = p ? 1 : 0;
  return p;
}

const char* DbfTable::shared_in_mapping(uint32_t recno) {
  const char* m = held_mapping(recno);
  // Ending in a zero byte it may be cut short: the read decides (as above).
  if (!m || m[h_.record_len - 1] == 0) return nullptr;
  if (file_.map_cut()) return unmap_records(), nullptr;
  if (recno == scanned_ + 1) scan_ahead(recno);
  scanned_ = recno;
  return m;
}

bool DbfTable::read_mapped(uint32_t recno) {
  const char* p = mapped(recno);
  if (!p && map_records(recno)) p = mapped(recno);
  if (p && whole(p)) {
    touch();
    view_ = p;
    return true;
  }
  // Cut short under the mapping: the file itself says what is left.
  if (p) unmap_records();
  return read_cached(recno);
}

// Maps the records the header and the file size agree on, with room beyond
// for the ones this handle appends later (touched only once written). Only
// a file beyond the present mapping is mapped again, and the mapping held
// grows where the system lets it, so pages already touched stay mapped.
bool DbfTable::map_records(uint32_t recno) {
  if (!map_coherent_ || map_refused_ || h_.record_len == 0 || recno > h_.count) return false;
  if (map_ && record_offset(recno + 1) <= map_len_) return false;
  const uint64_t size = file_size();
  if (size < record_offset(recno + 1)) return false;
  const uint32_t in_file =
      static_cast<uint32_t>(std::min<uint64_t>(h_.count, (size - h_.header_len) / h_.record_len));
  const uint64_t bytes = record_offset(in_file + 1);
  const uint64_t len =
      std::max(bytes + std::max<uint64_t>(bytes / 2, uint64_t{8} << 20), grown_size_);
  own();  // the mapping may move
  // Writable where the handle is: this handle's own writes go through it
  // while it writes alone.
  map_ = file_.map(len, file_.writable() && !read_only_);
  if (!map_) {
    map_len_ = 0;
    mapped_ = 0;
    return map_refused_ = true, false;
  }
  map_len_ = len;
  mapped_ = in_file;
  return true;
}

void DbfTable::keep_mapping() {
  if (!map_ || !sole_writer() || h_.record_len == 0) return;
  const uint64_t size = std::min(file_size(), map_len_);
  const uint64_t fit = size > h_.header_len ? (size - h_.header_len) / h_.record_len : 0;
  mapped_ = static_cast<uint32_t>(std::min<uint64_t>(h_.count, fit));
}

void DbfTable::unmap_records() {
  touched_ = 0;
  if (map_) own();
  file_.unmap();
  map_ = nullptr;
  map_len_ = 0;
  mapped_ = 0;
  map_refused_ = false;
}

// kEnterBytes at a time, no further than the records go.
void DbfTable::enter_pages(uint64_t from, uint64_t to) {
  if (entered_map_ != map_) entered_map_ = map_, entered_ = 0;
  const uint64_t last = std::min<uint64_t>(map_len_, record_offset(h_.count + 1));
  const uint64_t at = std::max(entered_, from & ~uint64_t{4095});
  const uint64_t end = std::min(last, std::max(to, at + kEnterBytes));
  if (at < end) enter_mapped_pages(map_ + at, end - at);
  entered_ = std::max({entered_, end, to});
}

void DbfTable::release_mapped_pages() {
  touched_ = 0;
  entered_ = 0;
  // A table within the bound keeps no more than itself mapped anyway: its
  // pages stay, for the next pass over it.
  if (beyond_keep()) drop_mapped_pages(map_, map_len_);
}

bool DbfTable::put(uint64_t off, const char* p, size_t n) {
  zapped_clean_ = false;
  write_pending_elsewhere();
  const uint64_t end = off + n;
  // Only bytes the file holds: records mapped, or the room it was grown by.
  const uint64_t held = grown_size_ ? grown_size_ : record_offset(mapped_ + 1);
  // Shared, under our file lock, a record still goes out as one write: what
  // the stations' repairs are proven against (a write cut at any byte), and
  // the count alone (off 1) through the mapping.
  const bool mapped_write = !shared() || (off == 1 && n == 7);
  if (mapped_write && sole_writer() && map_ && map_writable() && end <= map_len_ &&
      end <= held) {
    std::memcpy(map_ + off, p, n);
    if (!file_.map_cut()) {
      if (true_size_ && end > true_size_) true_size_ = end;
      if ((touched_ += n) > kKeepBytes) release_mapped_pages();
      wrote(std::max<uint64_t>(n, 4096));
      return true;
    }
    unmap_records();  // cut short by another program: the file says what is left
  }
  if (!file_.write_at(off, p, n)) return false;
  if (true_size_ && end > true_size_) true_size_ = end;
  wrote(std::max<uint64_t>(n, 4096));
  return true;
}

// The file is grown ahead and the mapping reaches past it, so that a run of
// appends costs no system call each. A killed writer leaves the file grown:
// its first byte past the last record is the mark, zeros follow, and the
// next opening cuts it there (cut_grown_tail). So the record's first byte
// goes last: until then the mark where it starts still ends the file.
bool DbfTable::put_end(uint64_t off, const char* p, size_t n) {
  zapped_clean_ = false;
  // A private table's appends wait in memory and go out together already;
  // and its file, read past what it holds, must come up short.
  // A few appends go out as writes: growing the file and cutting it back
  // at close would cost a table opened for a moment more than it saves.
  if (shared() || keep_private_ || n < 2 || !map_coherent_ || map_refused_ || grow_refused_ ||
      !file_.writable() || read_only_ || (grown_size_ == 0 && ++ends_written_ <= kEndsWritten) ||
      !grow_for(off + n))
    return put(off, p, n);
  char* at = map_ + off;
  std::memcpy(at + 1, p + 1, n - 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  *(volatile char*)at = p[0];
  if (!file_.map_cut()) {
    if (off + n > true_size_) true_size_ = off + n;
    if ((touched_ += n) > kKeepBytes) release_mapped_pages();
    wrote(n);
    // The pages appended to leave our page tables a step behind: read again
    // they come back clean, and the system writing them to disk need not
    // reach into this process for each (a costly step on a busy machine).
    if (true_size_ > written_from_ + kWrittenWindow) {
      const uint64_t to = true_size_ & ~uint64_t{4095};
      if (to > written_from_) drop_mapped_pages(map_ + written_from_, to - written_from_);
      written_from_ = to;
    }
    return true;
  }
  unmap_records();
  return put(off, p, n);
}

bool DbfTable::grow_for(uint64_t end) {
  if (grown_size_ && end <= grown_size_ && map_ && end <= map_len_) return true;
  if (true_size_ == 0) {
    if ((true_size_ = file_.size()) == 0) return false;
    written_from_ = (true_size_ + 4095) & ~uint64_t{4095};  // pages before: as they were
  }
  const uint64_t want = (end + std::max(kGrowStep, end / 8) + 4095) & ~uint64_t{4095};
  if (!map_ || want > map_len_ || !map_writable()) {
    own();  // the mapping may move
    const uint64_t len = want + std::max<uint64_t>(want / 2, uint64_t{64} << 20);
    map_ = file_.map(len, true);
    map_len_ = map_ ? len : 0;
    if (!map_) {
      mapped_ = 0;
      map_refused_ = true;
      return false;
    }
    keep_mapping();
  }
  // Space given, not a hole: a write through the mapping never meets a full
  // disk. Only a table no other station writes is grown this way.
  if (want > grown_size_ && !file_.extend_alone(want)) return grow_refused_ = true, false;
  grown_size_ = std::max(grown_size_, want);
  return true;
}

bool DbfTable::settle_size() {
  if (true_size_ == 0) return true;
  const uint64_t size = true_size_;
  true_size_ = grown_size_ = 0;
  if (mapped_ && record_offset(mapped_ + 1) > size)
    mapped_ = static_cast<uint32_t>((size - h_.header_len) / h_.record_len);
  return file_.truncate(size);
}

void DbfTable::update_cache(uint32_t recno, const char* rec) {
  rcache_.written(recno, rec);
}

Value DbfTable::memo_value(const FieldSlot& f, const char* rec) const {
  std::string data;
  uint32_t block = memo_pointer(f, rec);
  if (!memo_ || !memo_->read(block, data)) {
    fail(err::kMemoInvalid, f.def.name);
    return Value(std::string());
  }
  if (binary_memo(f)) return Value(std::move(data));
  return Value(text::to_utf8(data, cp_));
}

Value DbfTable::decode(std::string_view raw_record, int field) const {
  if (field < 0 || static_cast<size_t>(field) >= h_.fields.size() ||
      raw_record.size() < h_.record_len)
    return Value();
  const FieldSlot& f = h_.fields[static_cast<size_t>(field)];
  if (f.memo) {
    if (field_is_null(h_, f, raw_record.data())) return Value();
    return memo_value(f, raw_record.data());
  }
  return decode_field(RecordLayout{h_, cp_}, f, raw_record.data());
}

Value DbfTable::get(int field) const {
  // A memo set in a change is written when the change is.
  for (const auto& [i, v] : change_memos_)
    if (i == field && !v.is_null()) return v;
  return decode(raw(), field);
}

void DbfTable::get_into(int field, Value& out) const {
  if (field < 0 || static_cast<size_t>(field) >= h_.fields.size() || raw().size() < h_.record_len) {
    out = Value();
    return;
  }
  const FieldSlot& f = h_.fields[static_cast<size_t>(field)];
  // An N or F field without a null bit, most fields an expression reads:
  // its number straight from the bytes, as decode_field_into takes it.
  const char t = f.def.type;
  if ((t == 'N' || t == 'F') && f.null_bit < 0)
    return out.set_number(number_of_field({cur() + f.offset, static_cast<size_t>(f.def.len)},
                                          f.def.dec),
                          f.def.dec);
  if (f.memo) {
    out = get(field);
    return;
  }
  decode_field_into(RecordLayout{h_, cp_}, f, cur(), out);
}

bool DbfTable::text_slot(int field, size_t& offset, size_t& len) const {
  if (field < 0 || static_cast<size_t>(field) >= h_.fields.size()) return false;
  const FieldSlot& f = h_.fields[static_cast<size_t>(field)];
  if (f.def.type != 'C' || f.memo || f.null_bit >= 0) return false;
  offset = f.offset;
  len = static_cast<size_t>(f.def.len);
  return true;
}

bool DbfTable::is_null(int field) const {
  if (field < 0 || static_cast<size_t>(field) >= h_.fields.size()) return false;
  return field_is_null(h_, h_.fields[static_cast<size_t>(field)], cur());
}

bool DbfTable::write_record(uint32_t recno, const std::string& rec) {
  bool ok;
  if (in_tail(recno)) {
    tail_.replace(size_t{recno - tail_first_} * h_.record_len, h_.record_len, rec, 0,
                  h_.record_len);
    update_cache(recno, rec.data());
    return true;
  }
  if (recno == unwritten_) {
    unwritten_rec_.replace(0, h_.record_len, rec, 0, h_.record_len);
    ok = put_end(record_offset(recno), unwritten_rec_.data(), unwritten_rec_.size());
    unwritten_ = 0;
    // The count follows its record at once where nothing else would tell a
    // reader of it (see append_blank).
    if (ok && count_follows_record()) {
      wrote(recno);
      ok = save_count();
    }
    if (waiting_append_ == recno) end_waiting_append();
  } else if (keeps_pending()) {
    // Not in the file yet: the mapping covers it once the run is out.
    if (!keep_pending(recno, rec.data())) return fail(err::kWriteError, "REPLACE");
    update_cache(recno, rec.data());
    return true;
  } else {
    ok = put(record_offset(recno), rec.data(), h_.record_len);
  }
  if (!ok) return fail(err::kWriteError, "REPLACE");
  wrote(recno);
  update_cache(recno, rec.data());
  return true;
}

bool DbfTable::write_unwritten() {
  return write_pending() && write_unwritten_record() && write_tail();
}

bool DbfTable::keep_pending(uint32_t recno, const char* rec, bool appended) {
  const size_t len = h_.record_len;
  if (char* at = const_cast<char*>(pending_at(recno))) {
    std::memcpy(at, rec, len);
    return true;
  }
  if (pend_n_ != 0 && (recno != pend_first_ + pend_n_ || pend_.size() + len > kPendBytes) &&
      !write_pending())
    return false;
  write_pending_elsewhere();
  if (pend_n_ == 0) {
    pend_first_ = recno;
    if (pend_.capacity() < kPendBytes) pend_.reserve(kPendBytes);
    pending_tables.push_back(this);
    changes_cell_->pending = this;
  }
  pend_.append(rec, len);
  ++pend_n_;
  pend_appends_ = pend_appends_ || appended;
  return true;
}

bool DbfTable::write_pending() {
  if (pend_n_ == 0) return true;
  const uint32_t first = pend_first_, n = pend_n_;
  const bool appends = pend_appends_;
  pend_first_ = pend_n_ = 0;
  pend_appends_ = false;
  if (changes_cell_->pending == this) changes_cell_->pending = nullptr;
  auto it = std::find(pending_tables.begin(), pending_tables.end(), this);
  if (it != pending_tables.end()) pending_tables.erase(it);
  // Appends end the file: the mark follows them in the same write.
  if (appends) pend_.push_back(dbf::kEofMark);
  const bool ok = put(record_offset(first), pend_.data(), pend_.size());
  pend_.clear();
  if (!ok) return fail(err::kWriteError, appends ? "APPEND BLANK" : "REPLACE");
  if (!appends) return true;
  for (uint32_t r = first; r < first + n; ++r) wrote(r);
  // Only now the count: a kill before it leaves the run past the count,
  // taken for appends cut off (see appends_past_count).
  return save_count();
}

void DbfTable::overlay_pending(uint32_t first, uint32_t n, char* into) const {
  if (pend_n_ == 0) return;
  const uint32_t from = std::max(first, pend_first_);
  const uint32_t to = std::min(first + n, pend_first_ + pend_n_);
  if (from < to)
    std::memcpy(into + size_t{from - first} * h_.record_len, pending_at(from),
                size_t{to - from} * h_.record_len);
}

// The files get our changes in the order they were made: changes waiting
// in another table go out before a change of this one is kept or written,
// so a line never reaches the disk before its header, nor a header's
// update before its lines. So one table at most has changes waiting,
// unless a journal covers them all: then the order between tables matters
// to nobody before the journal's mark, and they wait together.
void DbfTable::write_pending_elsewhere() {
  if (covered == 0 && !pending_tables.empty() && pending_tables.back() != this)
    write_pending_records();
}

void cover_pending(bool on) {
  covered += on ? 1 : -1;
  if (covered > 0) return;
  covered = 0;
  write_pending_records();
}

void write_pending_records() {
  while (!pending_tables.empty()) {
    DbfTable* t = pending_tables.back();
    const size_t before = pending_tables.size();
    t->write_pending();
    // A failed write is reported and given up: it is not tried for ever.
    if (pending_tables.size() == before) pending_tables.pop_back();
  }
}

// The records kept back go out in one write, with the end-of-file mark.
bool DbfTable::write_tail() {
  if (tail_first_ == 0) return true;
  const uint32_t first = tail_first_;
  tail_first_ = 0;
  tail_.push_back(dbf::kEofMark);
  const bool ok = put_end(record_offset(first), tail_.data(), tail_.size());
  const uint32_t n = static_cast<uint32_t>(tail_.size() / h_.record_len);
  tail_.clear();
  if (!ok) return fail(err::kWriteError, "APPEND BLANK");
  for (uint32_t r = first; r < first + n; ++r) wrote(r);
  return true;
}

bool DbfTable::write_unwritten_record(bool tell_append) {
  if (unwritten_ == 0) return true;
  const uint32_t recno = unwritten_;
  const bool waited = append_waits();
  const std::string_view blank = std::string_view(unwritten_rec_).substr(0, h_.record_len);
  // Shared, the lock its keys need first: an append whose keys could not
  // follow it never goes out.
  const bool tell = observer_ && shared();
  if (tell && !observer_->keys_ready(recno, {}, blank)) return give_up_append(), false;
  unwritten_ = 0;
  bool ok = put_end(record_offset(recno), unwritten_rec_.data(), unwritten_rec_.size());
  if (ok) wrote(recno);
  ok = ok && (!count_follows_record() || save_count());
  if (waited) end_waiting_append();
  // Only now, with the record in the file, the tags hear of the append.
  if ((waited || tell_append) && ok && observer_) observer_->record_changed(recno, {}, blank);
  if (tell) observer_->keys_in(ok);
  return ok || fail(err::kWriteError, "APPEND BLANK");
}

void DbfTable::give_up_append() {
  const uint32_t recno = unwritten_;
  unwritten_ = 0;
  if (h_.count == recno) h_.count = recno - 1;
  if (unsaved_appends_ > 0) --unsaved_appends_;
  rcache_.drop(recno);
  if (waiting_append_ == recno) end_waiting_append();
  auto it = std::lower_bound(locked_.begin(), locked_.end(), recno);
  if (it != locked_.end() && *it == recno) {
    locked_.erase(it);
    locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
    file_.unlock(r.off, r.len);
  }
  if (append_locked_ == recno) append_locked_ = 0;
  if (recno_ == recno) {
    view_ = nullptr;
    recno_ = 0;
  }
  note_change(recno);
}

void DbfTable::end_waiting_append() {
  waiting_append_ = 0;
  unlock_header();
  if (waiting_table == this) waiting_table = nullptr;
}

void DbfTable::write_waiting_of_thread() {
  if (waiting_table) waiting_table->write_unwritten_record();
}

void write_waiting_appends() {
  DbfTable::write_waiting_of_thread();
}

void DbfTable::write_waiting_elsewhere() {
  if (waiting_table && waiting_table != this) waiting_table->write_unwritten_record();
}

bool DbfTable::save_count() {
  if (unsaved_appends_ == 0) return true;
  // The count never says more than the file holds.
  if (!write_unwritten()) return false;
  unsaved_appends_ = 0;
  char dc[7];
  put_date_and_count(h_, dc);
  // Shared, the count is written under the header lock (or our file lock),
  // which keeps every other writer of those bytes out: through a mapping
  // of the header every station sees it as it would a write. The date goes
  // first, then the count in one aligned store (the mapping starts a page),
  // so that a writer killed between any two instructions leaves a count
  // either old or new, never one made of both.
  if (shared())
    if (char* head = header_mapping()) {
      std::memcpy(head + 1, dc, 3);
      uint32_t count;
      std::memcpy(&count, dc + 3, 4);
      __atomic_store_n(reinterpret_cast<uint32_t*>(head + 4), count, __ATOMIC_RELEASE);
      if (!file_.map_cut()) return true;
      unmap_records();
    }
  return put(1, dc, sizeof dc) || fail(err::kWriteError, "APPEND BLANK");
}

char* DbfTable::header_mapping() {
  if (map_) return map_writable() && map_len_ >= h_.header_len ? map_ : nullptr;
  if (!map_coherent_ || map_refused_ || !file_.writable() || read_only_) return nullptr;
  own();
  map_ = file_.map(h_.header_len, true);
  map_len_ = map_ ? h_.header_len : 0;
  mapped_ = 0;
  if (!map_) map_refused_ = true;
  return map_;
}

bool DbfTable::write_memos(const std::vector<std::pair<int, Value>>& assignments,
                           std::string& rec) {
  zapped_clean_ = false;
  std::string bytes;
  for (const auto& [i, v] : assignments) {
    const FieldSlot& f = h_.fields[static_cast<size_t>(i)];
    if (!f.memo || v.is_null()) continue;
    const std::string& text = v.text();
    if (!binary_memo(f)) bytes = text::from_utf8(text, cp_);
    std::string_view data = binary_memo(f) ? std::string_view(text) : std::string_view(bytes);
    uint32_t type = f.def.type == 'G' ? MemoFile::kObject : MemoFile::kText;
    uint32_t block = 0;
    if (!memo_ || !memo_->write(memo_pointer(f, rec.data()), data, type, block))
      return fail(memo_ && memo_->found_damage() ? err::kMemoInvalid : err::kWriteError,
                  "REPLACE " + f.def.name);
    set_memo_pointer(f, rec.data(), block);
  }
  return true;
}

// Writes `after` as the loaded record, tells the observer, keeps it loaded.
bool DbfTable::commit_change(std::string& after, const char* statement) {
  (void)statement;
  // A waiting append goes out with its values: its keys are entered once.
  const bool appended = append_waits() && recno_ == unwritten_;
  // Shared, the lock the keys need is had before the record goes out, or
  // nothing is written (an append not yet out is given up).
  const bool tell = observer_ && shared();
  if (tell && !observer_->keys_ready(recno_, appended ? std::string_view() : std::string_view(rec_),
                                     after)) {
    if (recno_ == unwritten_) give_up_append();
    return false;
  }
  const bool ok = mark_changed() && write_record(recno_, after);
  if (ok) {
    note_change(recno_);
    if (observer_) {
      // Told as the append and its REPLACE, now that the record is in the
      // file: the tags take its keys once, at once.
      if (appended) observer_->record_changed(recno_, {}, rec_);
      observer_->record_changed(recno_, rec_, after);
    }
    rec_.swap(after);
  }
  if (tell) observer_->keys_in(ok);
  return ok;
}

bool DbfTable::begin_change() {
  if (changing_) return true;
  if (read_only_) return fail(err::kReadOnly, "REPLACE");
  if (recno_ == 0) return fail(err::kRecordOutOfRange, "REPLACE");
  bool taken = false;
  if (!lock_for_write(recno_, taken, "REPLACE")) return false;
  own();
  changing_ = true;
  change_locked_ = taken;
  copy_record(change_before_, rec_);
  change_untouched_ = true;
  change_memos_.clear();
  return true;
}

bool DbfTable::end_change(bool commit) {
  if (!changing_) return true;
  changing_ = false;
  change_untouched_ = false;
  // The three buffers go round (changed, before, scratch): none is freed and
  // allocated again for the next change.
  scratch_.swap(rec_);
  rec_.swap(change_before_);
  // Memo blocks first, so that the record never points at what is not there.
  bool ok =
      !commit || (write_memos(change_memos_, scratch_) && commit_change(scratch_, "REPLACE"));
  change_memos_.clear();
  release_write_lock(recno_, change_locked_);
  change_locked_ = false;
  return ok;
}

// Sets fields of the loaded record in memory; a value that does not fit
// leaves every field of the call as it was. `fresh`: the record is as the
// change began (with this call, or nothing set since), so the record as it
// was is at hand (change_before_) to go back to, and the fields are set in place.
bool DbfTable::set_fields(const std::vector<std::pair<int, Value>>& assignments, bool fresh) {
  own();
  fresh = fresh || change_untouched_;
  change_untouched_ = false;
  if (!fresh) copy_record(scratch_, rec_);
  std::string& into = fresh ? rec_ : scratch_;
  const RecordLayout layout{h_, cp_};
  bool memos = false;
  for (const auto& [i, v] : assignments) {
    const FieldSlot& f = h_.fields[static_cast<size_t>(i)];
    int e = 0;
    if (f.memo) {
      memos = true;
      if (v.is_null() && f.null_bit < 0)
        e = err::kDataTypeMismatch;
      else if (!v.is_null() && !v.is_text())
        e = err::kDataTypeMismatch;
      else
        set_field_null(h_, f, into.data(), v.is_null());
    } else {
      e = encode_field(layout, f, v, into.data());
    }
    if (e != 0) {
      // Put back before the error is told: its handler may read the record.
      if (fresh) copy_record(rec_, change_before_);
      errors_.raise(e, error_text(e) + " (" + f.def.name + ")", "REPLACE " + f.def.name,
                    "qel::store");
      return false;
    }
  }
  // Memo values wait for the end of the change, where their blocks are written.
  for (const auto& a : assignments) {
    if (!memos) break;
    if (!h_.fields[static_cast<size_t>(a.first)].memo) continue;
    auto same = std::find_if(change_memos_.begin(), change_memos_.end(),
                             [&](const auto& m) { return m.first == a.first; });
    if (same != change_memos_.end())
      same->second = a.second;
    else
      change_memos_.push_back(a);
  }
  if (!fresh) rec_.swap(scratch_);
  return true;
}

bool DbfTable::replace(const std::vector<std::pair<int, Value>>& assignments) {
  if (read_only_) return fail(err::kReadOnly, "REPLACE");
  if (recno_ == 0) return fail(err::kRecordOutOfRange, "REPLACE");
  for (const auto& a : assignments)
    if (a.first < 0 || static_cast<size_t>(a.first) >= h_.fields.size())
      return fail(err::kFieldNotFound, "REPLACE");
  if (changing_) return set_fields(assignments, false);
  if (!begin_change()) return false;
  bool ok = set_fields(assignments, true);
  return end_change(ok) && ok;
}

bool DbfTable::set_deleted(bool deleted) {
  if (read_only_) return fail(err::kReadOnly, deleted ? "DELETE" : "RECALL");
  if (recno_ == 0) return fail(err::kRecordOutOfRange, "DELETE");
  own();
  if (changing_) {
    change_untouched_ = false;
    rec_[0] = deleted ? '*' : ' ';
    return true;
  }
  bool taken = false;
  if (!lock_for_write(recno_, taken, "DELETE")) return false;
  scratch_ = rec_;
  scratch_[0] = deleted ? '*' : ' ';
  bool ok = commit_change(scratch_, "DELETE");
  release_write_lock(recno_, taken);
  return ok;
}

void DbfTable::assign_autoinc(std::string& rec) {
  for (size_t i = 0; i < h_.fields.size(); ++i) {
    FieldSlot& f = h_.fields[i];
    if (f.def.type != 'I' || !(f.def.flags & dbf::kFieldAutoinc)) continue;
    char d[4];
    uint64_t at = dbf::kFixedSize + dbf::kDescriptorSize * i + 19;
    // Under the header lock the descriptor's counter is the truth.
    if (shared() && file_.read_at(at, d, 4)) f.autoinc_next = get_le32(d);
    put_le32(rec.data() + f.offset, f.autoinc_next);
    f.autoinc_next += f.autoinc_step ? f.autoinc_step : 1;
    put_le32(d, f.autoinc_next);
    file_.write_at(at, d, 4);
  }
}

const std::string& DbfTable::blank_image() {
  if (blank_.size() != size_t{h_.record_len} + 1) {
    blank_.assign(size_t{h_.record_len} + 1, ' ');
    blank_record(h_, blank_.data());
    blank_[h_.record_len] = dbf::kEofMark;
  }
  return blank_;
}

bool DbfTable::encode_one(int i, const Value& v, char* rec) const {
  if (i < 0 || static_cast<size_t>(i) >= h_.fields.size()) return false;
  const FieldSlot& f = h_.fields[static_cast<size_t>(i)];
  return !f.memo && encode_field(RecordLayout{h_, cp_}, f, v, rec) == 0;
}

namespace {
// Values whose encodings are the same bytes in any field (a zero's sign
// tells in a binary double).
bool same_bytes(const Value& a, const Value& b) {
  if (!(a == b) || a.is_null()) return false;
  return !a.is_number() || std::signbit(a.number()) == std::signbit(b.number());
}
}  // namespace

bool DbfTable::encode_whole(const std::vector<std::pair<int, Value>>& assign, std::string& rec) {
  const size_t len = h_.record_len;
  const size_t n = assign.size();
  // The same fields as the record made last, none null: the values that
  // differ are encoded over that record where it is kept, then copied once.
  if (last_whole_.size() == len && last_assign_.size() == n) {
    const std::pair<int, Value>* now = assign.data();
    std::pair<int, Value>* was = last_assign_.data();
    char* into = last_whole_.data();
    size_t k = 0;
    for (; k < n; ++k) {
      const Value& v = now[k].second;
      Value& w = was[k].second;
      if (now[k].first != was[k].first || v.is_null()) break;
      // Most values of a line are the line's before.
      if (v.is_number() && w.is_number()) {
        const double a = v.number(), b = w.number();
        if (a == b && std::signbit(a) == std::signbit(b)) continue;
      } else if (v.is_text() && w.is_text()) {
        const std::string &a = v.text(), &b = w.text();
        if (a.size() == b.size() && bytes_equal(a.data(), b.data(), a.size())) continue;
      } else if (same_bytes(v, w)) {
        continue;
      }
      if (!encode_one(now[k].first, v, into)) {
        last_whole_.clear();
        return false;
      }
      w = v;
    }
    if (k == n) {
      copy_record(rec, last_whole_);
      return true;
    }
  }
  last_whole_.clear();
  rec.assign(blank_image(), 0, len);
  if (!encode_into(assign, rec.data())) return false;
  last_assign_ = assign;
  last_whole_.assign(rec, 0, len);
  return true;
}

bool DbfTable::append_blank() {
  return append_record(nullptr);
}

bool DbfTable::append_record(const char* whole) {
  if (read_only_) return fail(err::kReadOnly, "APPEND BLANK");
  if (!write_unwritten_record() || (tail_.size() >= kTailBytes && !write_tail())) return false;
  leave_appended(0);
  uint32_t recno = 0;
  // Under our own file lock no other station appends or writes the header:
  // neither the header lock nor the new record's is needed.
  const bool alone = sole_writer();
  bool taken = false;
  if (alone)
    recno = h_.count + 1;
  else if (!lock_append(recno, taken))
    return fail(err::kTableLocked, "APPEND BLANK");
  // Shared, lock_append has the record's lock already: it is not asked for twice.
  if (alone && !lock_for_write(recno, taken, "APPEND BLANK")) return false;
  if (whole) {
    copy_record(scratch_, std::string_view(whole, h_.record_len));
    scratch_.push_back(dbf::kEofMark);
  } else {
    scratch_.assign(blank_image());
    if (h_.type == dbf::kVfpAutoinc) assign_autoinc(scratch_);
  }
  bool ok = mark_changed();
  // The journal is told of the blank record, as for APPEND BLANK: a writer
  // killed before the tags have the keys leaves them to the next opening.
  if (ok && shared() && observer_)
    observer_->record_appending(
        recno, std::string_view(whole ? blank_image() : scratch_).substr(0, h_.record_len));
  const bool waits = ok && shared() && !alone;
  // In a held slice under our own file lock the record joins the run of
  // changed records waiting for one write (see keep_pending).
  const bool pends = ok && keeps_pending();
  // A whole record's keys are entered with it: their lock first, or the
  // append is not made.
  const bool tell = pends && whole && observer_;
  if (tell &&
      !observer_->keys_ready(recno, {}, std::string_view(scratch_).substr(0, h_.record_len))) {
    release_write_lock(recno, taken);
    return false;
  }
  if (waits) {
    // The record waits for its values, the header lock kept meanwhile (no
    // other append can take its number); nothing is in the file yet.
    unwritten_ = recno;
    unwritten_rec_ = scratch_;
    waiting_append_ = recno;
    waiting_table = this;
  } else if (ok && keep_private_ && !shared()) {
    // Nobody ever reads this file but through us: records wait in memory
    // and go out together.
    if (tail_first_ == 0) tail_first_ = recno;
    tail_.append(scratch_, 0, h_.record_len);
  } else if (pends) {
    ok = keep_pending(recno, scratch_.data(), true);
  } else if (ok) {
    // Nobody else writes the file: the record goes out with its first change
    // in one write (shared, before the file lock goes, the count after it).
    unwritten_ = recno;
    unwritten_rec_ = scratch_;
  }
  if (ok) {
    update_cache(recno, scratch_.data());
    h_.count = recno;
    // Shared: the count goes to the header right after the record, before
    // the lock is let go. In exclusive use with an index it is saved now and
    // then, at FLUSH and at close: the index's mark sends a table cut off
    // before that to the repair, which keeps every record. Without an index
    // nothing would: the count follows each record as it goes out.
    ++unsaved_appends_;
    note_change(recno);
    if (!shared() && unsaved_appends_ >= kCountEvery) ok = save_count();
  }
  if (!alone && !waits) unlock_header();
  if (!ok) {
    if (tell) observer_->keys_in(false);
    release_write_lock(recno, taken);
    return fail(err::kWriteError, "APPEND BLANK");
  }
  // The new record stays locked while it is filled (see leave_appended).
  if (taken && shared() && !file_locked_) {
    locked_.insert(std::lower_bound(locked_.begin(), locked_.end(), recno), recno);
    append_locked_ = recno;
  }
  scratch_.resize(h_.record_len);
  rec_.swap(scratch_);
  view_ = nullptr;
  recno_ = recno;
  // A whole record goes out now, as the REPLACE after APPEND BLANK would
  // send it (under the header lock kept for it, shared), and then the count.
  if (whole && unwritten_ == recno) return write_unwritten_record(true);
  if (observer_ && !waits) observer_->record_changed(recno, {}, rec_);
  if (tell) observer_->keys_in(true);
  return true;
}

bool DbfTable::same_layout(const Table& other) const {
  const auto* o = dynamic_cast<const DbfTable*>(&other);
  if (!o || o->h_.type != h_.type || o->h_.record_len != h_.record_len || o->cp_ != cp_ ||
      o->h_.memo_kind() != h_.memo_kind() || o->h_.fields.size() != h_.fields.size())
    return false;
  for (size_t i = 0; i < h_.fields.size(); ++i) {
    const FieldSlot &a = h_.fields[i], &b = o->h_.fields[i];
    if (a.def.name != b.def.name || a.def.type != b.def.type || a.def.len != b.def.len ||
        a.def.dec != b.def.dec || a.def.flags != b.def.flags || a.offset != b.offset ||
        a.null_bit != b.null_bit || a.length_bit != b.length_bit || a.memo != b.memo ||
        (a.def.flags & dbf::kFieldAutoinc))
      return false;
  }
  return true;
}

bool DbfTable::copy_memos(char* rec, const Table& from) {
  std::string blank(h_.record_len, ' ');
  blank_record(h_, blank.data());
  for (size_t i = 0; i < h_.fields.size(); ++i) {
    const FieldSlot& f = h_.fields[i];
    if (!f.memo) continue;
    Value v;
    if (!field_is_null(h_, f, rec)) {
      const int before = errors_.count();
      v = from.decode(std::string_view(rec, h_.record_len), static_cast<int>(i));
      // A memo that failed to read is not copied as blank.
      if (errors_.count() != before) return false;
    }
    // The pointer into `from`'s memo file means nothing here.
    std::memcpy(rec + f.offset, blank.data() + f.offset, static_cast<size_t>(f.def.len));
    if (v.is_null()) continue;
    std::string r(rec, h_.record_len);
    if (!write_memos({{static_cast<int>(i), v}}, r)) return false;
    std::memcpy(rec, r.data(), h_.record_len);
  }
  return true;
}

bool DbfTable::append_records(std::string_view raw, const Table& from) {
  if (read_only_) return fail(err::kReadOnly, "APPEND");
  const size_t len = h_.record_len;
  if (len == 0 || raw.size() % len != 0 || !same_layout(from))
    return fail(err::kBadArgument, "APPEND");
  const uint32_t n = static_cast<uint32_t>(raw.size() / len);
  bool memos = false;
  for (const FieldSlot& f : h_.fields) memos = memos || f.memo;
  if (shared()) {
    // Each record appended and written under its lock, as one by one.
    for (uint32_t k = 0; k < n; ++k) {
      if (!append_blank()) return false;
      scratch_.assign(raw.substr(k * len, len));
      if ((memos && !copy_memos(scratch_.data(), from)) || !commit_change(scratch_, "APPEND"))
        return false;
    }
    return true;
  }
  if (!write_unwritten() || !mark_changed()) return false;
  leave_appended(0);
  const uint32_t first = h_.count + 1;
  std::string out;
  out.reserve(raw.size() + 1);
  out.assign(raw);
  if (memos)
    for (uint32_t k = 0; k < n; ++k)
      if (!copy_memos(out.data() + k * len, from)) return false;
  out.push_back(dbf::kEofMark);
  if (!put_end(record_offset(first), out.data(), out.size()))
    return fail(err::kWriteError, "APPEND");
  for (uint32_t k = 0; k < n; ++k) {
    wrote(first + k);
    update_cache(first + k, out.data() + k * len);
  }
  h_.count += n;
  unsaved_appends_ += n;
  note_change(first);
  if (unsaved_appends_ >= kCountEvery && !save_count()) return false;
  own();
  rec_.assign(out, (n - 1) * len, len);
  view_ = nullptr;
  recno_ = h_.count;
  if (observer_)
    for (uint32_t k = 0; k < n; ++k)
      observer_->record_changed(first + k, {}, std::string_view(out).substr(k * len, len));
  return true;
}

}  // namespace qel::store
