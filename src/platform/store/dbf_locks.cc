// Locks of a DbfTable, at the offsets of lock_layout.h. Exclusive use needs
// none: every lock then succeeds without touching the file.
#include <time.h>

#include <algorithm>

#include "platform/store/dbf_table.h"
#include "platform/store/lock_layout.h"

namespace qel::store {

namespace {
// The header lock is held only for the few writes of one append, so waiting
// for it is short; a station that never lets go is reported after ~5 s.
constexpr int kHeaderAttempts = 20000;
void pause_briefly(int attempt) {
  struct timespec ts {
    0, attempt < 100 ? 20000 : 250000
  };
  nanosleep(&ts, nullptr);
}
}  // namespace

bool DbfTable::lock_header(bool exclusive) {
  if (!shared()) return true;
  locks::Range r = locks::header(has_cdx());
  for (int i = 0; i < kHeaderAttempts; ++i) {
    if (file_.try_lock(r.off, r.len, exclusive)) return true;
    pause_briefly(i);
  }
  return false;
}

// An append waits, as a record lock does, while another station holds the
// whole table: the header lock is let go between tries, so that station's
// own appends go on meanwhile. On true the header and the new record's
// range are locked; `taken`: the record's lock is taken here (not held
// before), for the append to let go of.
bool DbfTable::lock_append(uint32_t& recno, bool& taken) {
  taken = false;
  write_waiting_elsewhere();
  for (int i = 0; i < kHeaderAttempts; ++i) {
    if (!lock_header()) return false;
    recno = refresh() + 1;
    if (holds_record_lock(recno)) return true;
    locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
    if (file_.try_lock(r.off, r.len, true)) return taken = true;
    unlock_header();
    pause_briefly(i);
  }
  return false;
}

void DbfTable::unlock_header() {
  if (!shared()) return;
  locks::Range r = locks::header(has_cdx());
  file_.unlock(r.off, r.len);
}

bool DbfTable::holds_record_lock(uint32_t recno) const {
  if (!shared() || file_locked_) return true;
  return std::binary_search(locked_.begin(), locked_.end(), recno);
}

bool DbfTable::lock_for_write(uint32_t recno, bool& taken, const char* statement) {
  taken = false;
  if (!holds_record_lock(recno)) {
    write_waiting_elsewhere();
    locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
    if (!file_.try_lock(r.off, r.len, true)) {
      // An append meets a lock only when another station holds the whole table.
      int number =
          std::string_view(statement) == "APPEND BLANK" ? err::kTableLocked : err::kRecordLocked;
      return fail(number, statement);
    }
    taken = true;
  }
  // What we change must be what is in the file now, not what we read before
  // (a lock taken earlier read it then, unless per-process locks let another
  // handle of this process write meanwhile).
  const bool stale = taken || (!sole_writer() && !OsFile::uses_ofd_locks());
  if (recno == recno_ && recno != unwritten_ && stale && !read_fresh(recno)) {
    release_write_lock(recno, taken);
    taken = false;
    return fail(err::kTableDamaged, statement);
  }
  return true;
}

void DbfTable::release_write_lock(uint32_t recno, bool taken) {
  if (!taken) return;
  locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
  file_.unlock(r.off, r.len);
}

bool DbfTable::lock_record(uint32_t recno) {
  if (recno == 0 || (recno > h_.count && recno > refresh()))
    return fail(err::kRecordOutOfRange, "RLOCK");
  if (!shared() || file_locked_) return true;
  if (!std::binary_search(locked_.begin(), locked_.end(), recno)) {
    write_waiting_elsewhere();
    locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
    if (!file_.try_lock(r.off, r.len, true)) return false;  // RLOCK() says so quietly
    locked_.insert(std::lower_bound(locked_.begin(), locked_.end(), recno), recno);
  }
  // Asked for by name, the append's lock stays until UNLOCK.
  if (recno == append_locked_) append_locked_ = 0;
  // Locking refreshes the loaded record, so a change starts from the file's
  // bytes (a change under way has read them already).
  if (recno == recno_ && !changing_ && recno != unwritten_) read_fresh(recno);
  return true;
}

bool DbfTable::lock_file() {
  if (!shared() || file_locked_) return true;
  write_waiting_elsewhere();
  // Our own waiting append goes out first: under the lock the file is the truth.
  if (append_waits() && !write_unwritten_record()) return false;
  locks::Range r = locks::whole_table(has_cdx());
  if (!file_.try_lock(r.off, r.len, true)) return false;  // FLOCK() says so quietly
  // Our record locks lie inside the range and merged into it.
  locked_.clear();
  append_locked_ = 0;
  // What was read before the lock may be stale: look at the file once now.
  refresh();
  saw_count();
  forget_reads();
  file_locked_ = true;
  keep_mapping();
  if (recno_ != 0 && !changing_) read_into(recno_, rec_);
  tell_lock(true);
  return true;
}

void DbfTable::tell_lock(bool held) {
  if (observer_ && OsFile::uses_ofd_locks()) observer_->file_lock_changed(held);
}

void DbfTable::set_observer(TableObserver* obs) {
  if (obs == observer_) return;
  write_unwritten_record_if_waiting();
  if (file_locked_) tell_lock(false);
  observer_ = obs;
  if (file_locked_) tell_lock(true);
}

void DbfTable::unlock_record(uint32_t recno) {
  if (!shared() || file_locked_) return;
  auto it = std::lower_bound(locked_.begin(), locked_.end(), recno);
  if (it == locked_.end() || *it != recno) return;
  // The record goes to the file before its keys, and both before its lock
  // (an append given up there has let go of it already).
  if (recno == waiting_append_) {
    write_unwritten_record_if_waiting();
    it = std::lower_bound(locked_.begin(), locked_.end(), recno);
    if (it == locked_.end() || *it != recno) return;
  }
  if (observer_) observer_->lock_leaving(recno);
  locked_.erase(it);
  if (recno == append_locked_) append_locked_ = 0;
  locks::Range r = locks::record(has_cdx(), recno, h_.header_len, h_.record_len);
  file_.unlock(r.off, r.len);
}

void DbfTable::unlock_all() {
  if (!shared()) return;
  // An append kept back under the file lock goes out (its count after it)
  // before its keys and before the lock.
  if (file_locked_) write_unwritten();
  write_unwritten_record_if_waiting();
  if (observer_ && (file_locked_ || !locked_.empty())) observer_->lock_leaving(0);
  if (file_locked_) {
    locks::Range r = locks::whole_table(has_cdx());
    file_.unlock(r.off, r.len);
    file_locked_ = false;
    forget_reads();
    tell_lock(false);
  }
  for (uint32_t n : locked_) {
    locks::Range r = locks::record(has_cdx(), n, h_.header_len, h_.record_len);
    file_.unlock(r.off, r.len);
  }
  locked_.clear();
  append_locked_ = 0;
}

uint64_t DbfTable::change_count() {
  // Under held reads or our own lock no other station writes meanwhile.
  if (!held_) refresh();
  saw_count();
  return changes_cell_->number;
}

void DbfTable::leave_appended(uint32_t next) {
  if (append_locked_ == 0 || next == append_locked_ || changing_) return;
  unlock_record(append_locked_);
}

}  // namespace qel::store
