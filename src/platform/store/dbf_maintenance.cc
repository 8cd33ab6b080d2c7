// PACK, ZAP and FLUSH of a DbfTable. PACK and ZAP rewrite the files in
// place, through the handles already open, so the exclusive open-mode lock
// is never let go while the files change.
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "platform/store/byte_order.h"
#include "platform/store/dbf_table.h"

namespace qel::store {

namespace {
constexpr size_t kChunk = 1 << 20;
}  // namespace

bool DbfTable::require_exclusive(const char* statement) {
  if (read_only_) return fail(err::kReadOnly, statement);
  if (shared()) return fail(err::kAccessDenied, statement);
  return true;
}

bool DbfTable::write_count() {
  unsaved_appends_ = 0;
  drop_cache();
  char dc[7];
  put_date_and_count(h_, dc);
  return file_.write_at(1, dc, sizeof dc) || fail(err::kWriteError, "PACK");
}

// Copies the live records to `out` (from offset 0) and their memos to
// `new_memo`. Nothing of the table changes here, so a failure leaves it whole.
bool DbfTable::pack_records(OsFile& out, MemoFile* new_memo, uint32_t& kept) {
  const size_t rl = h_.record_len;
  const size_t per_chunk = std::max<size_t>(1, kChunk / rl);
  std::string in(per_chunk * rl, '\0'), memo;
  kept = 0;
  for (uint32_t done = 0; done < h_.count;) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(per_chunk, h_.count - done));
    if (!file_.read_at(record_offset(done + 1), in.data(), n * rl))
      return fail(err::kTableDamaged, "PACK");
    size_t used = 0;
    for (uint32_t i = 0; i < n; ++i) {
      char* rec = in.data() + i * rl;
      if (rec[0] == '*') continue;
      for (const auto& f : h_.fields) {
        if (!f.memo || !new_memo) continue;
        uint32_t type = MemoFile::kText, block = 0;
        if (!memo_->read(memo_pointer(f, rec), memo, &type)) return fail(err::kMemoInvalid, "PACK");
        if (!new_memo->write(0, memo, type, block)) return fail(err::kWriteError, "PACK");
        set_memo_pointer(f, rec, block);
      }
      if (used != i * rl) std::memmove(in.data() + used, rec, rl);
      used += rl;
    }
    if (used && !out.write_at(uint64_t{kept} * rl, in.data(), used))
      return fail(err::kWriteError, "PACK");
    kept += static_cast<uint32_t>(used / rl);
    done += n;
  }
  return true;
}

bool DbfTable::copy_back(OsFile& from, OsFile& to, uint64_t to_offset, uint64_t size) {
  std::string buf(kChunk, '\0');
  for (uint64_t at = 0; at < size;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, size - at));
    if (!from.read_at(at, buf.data(), n) || !to.write_at(to_offset + at, buf.data(), n))
      return false;
    at += n;
  }
  return to.truncate(to_offset + size);
}

bool DbfTable::pack() {
  if (!require_exclusive("PACK") || !mark_changed() || !write_unwritten()) return false;
  zapped_clean_ = false;
  if (!settle_size()) return fail(err::kWriteError, "PACK");
  drop_cache();
  std::filesystem::path temp = path_, temp_memo = path_;
  temp += ".pack" + std::to_string(::getpid());
  temp_memo += ".packm" + std::to_string(::getpid());
  OsFile records;
  std::unique_ptr<MemoFile> new_memo;
  bool ok = records.create(temp, true);
  if (ok && memo_) {
    new_memo = MemoFile::create(temp_memo, h_.memo_kind(), memo_->block_size());
    ok = new_memo != nullptr;
  }
  if (!ok) fail(err::kCannotCreate, "PACK");
  uint32_t kept = 0;
  ok = ok && pack_records(records, new_memo.get(), kept);
  if (ok) {
    // Only now the table itself changes: records, then memos, then the count.
    ok = copy_back(records, file_, h_.header_len, uint64_t{kept} * h_.record_len);
    if (ok && new_memo)
      ok =
          copy_back(new_memo->file(), memo_->file(), 0, new_memo->file().size()) && memo_->reload();
    h_.count = kept;
    char eof = dbf::kEofMark;
    ok = ok && write_count() && file_.write_at(record_offset(kept + 1), &eof, 1);
    if (!ok) fail(err::kWriteError, "PACK");
  }
  records.close();
  new_memo.reset();
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  std::filesystem::remove(temp_memo, ec);
  if (!ok) return false;
  recno_ = 0;
  note_change(1);
  if (observer_) observer_->table_rewritten();
  return true;
}

bool DbfTable::zap() {
  if (!require_exclusive("ZAP")) return false;
  const bool clean = zapped_clean_ && true_size_ == 0;
  if (!mark_changed()) return false;
  true_size_ = grown_size_ = 0;  // cut below
  unwritten_ = 0;
  tail_first_ = 0;
  tail_.clear();
  drop_cache();
  h_.count = 0;
  char eof = dbf::kEofMark;
  if (!clean &&
      (!write_count() || !file_.truncate(h_.header_len) || !file_.write_at(h_.header_len, &eof, 1)))
    return fail(err::kWriteError, "ZAP");
  if (!clean && memo_ && !memo_->reset()) return fail(err::kWriteError, "ZAP");
  unsaved_appends_ = 0;
  zapped_clean_ = true;
  recno_ = 0;
  note_change(1);
  if (observer_) observer_->table_rewritten();
  return true;
}

void DbfTable::set_private(bool on) {
  if (!on && !write_unwritten()) return;
  keep_private_ = on;
  opts_.sync_at_close = !on;
}

bool DbfTable::write_out() {
  if (!changed_) return true;
  return (write_unwritten() && save_count() && settle_size()) || fail(err::kWriteError, "FLUSH");
}

bool DbfTable::flush() {
  FlushSyncs f;
  if (!flush_writes(f)) return false;
  for (size_t i = 0; i < f.files.size(); ++i)
    if (f.files[i]) f.synced[i] = f.files[i]->sync();
  return flush_synced(f);
}

bool DbfTable::flush_writes(FlushSyncs& f) {
  f = FlushSyncs{};
  // A table synced by an earlier FLUSH and not written since has nothing to force.
  if (!changed_ || !unsynced_) return true;
  if (!write_unwritten()) return fail(err::kWriteError, "FLUSH");
  f.needed = true;
  f.written = save_count() && settle_size();
  // Nor a file that took no write since its last sync.
  if (f.written && file_.unsynced()) f.files[0] = &file_;
  // The memo goes to disk only when this handle wrote it since.
  if (memo_ && memo_->file().unsynced()) f.files[1] = &memo_->file();
  return true;
}

bool DbfTable::flush_synced(const FlushSyncs& f) {
  if (!f.needed) return true;
  const bool ok = f.written && f.synced[0] && f.synced[1];
  if (ok) unsynced_ = false;
  return ok || fail(err::kWriteError, "FLUSH");
}

}  // namespace qel::store
