#include "platform/store/change_journal.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/store/byte_order.h"
#include "platform/store/dbf_table.h"

namespace qel::store {

ChangeJournal::ChangeJournal(std::filesystem::path dbf, uint32_t record_len)
    : path_(path_for(dbf)),
      list_path_(list_path_for(dbf)),
      record_len_(record_len),
      slot_size_(8 + 2 * uint64_t{record_len}) {}

ChangeJournal::~ChangeJournal() {
  if (list_written_) close_list();
  if (!written_) return;
  write_pending_records();
  const char zero[4] = {};
  write_slot(zero, sizeof zero);
}

std::filesystem::path ChangeJournal::path_for(const std::filesystem::path& dbf) {
  std::filesystem::path p = dbf;
  return p.replace_extension(".jrn");
}

std::filesystem::path ChangeJournal::list_path_for(const std::filesystem::path& dbf) {
  std::filesystem::path p = dbf;
  return p.replace_extension(".jrl");
}

bool ChangeJournal::open_list_file() {
  if (list_file_.is_open()) return true;
  if (list_file_.open(list_path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok) return true;
  return list_file_.create(list_path_, false) ||
         list_file_.open(list_path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok;
}

void ChangeJournal::map_list() {
  list_mapped_ = true;
  const uint64_t at = list_offset(static_cast<uint32_t>(slot_));
  const uint64_t end = at + 16 + kListCap * entry_size();
  // A slot far into the file is written as a file: it would map too much.
  if (end > kListMapMost || !list_file_.maps_coherently() || !list_file_.extend(end)) return;
  if (char* p = list_file_.map(end, true)) {
    // Entries go in one after another from the list's head, often none: the
    // pages around the first one touched are not read ahead (a list is
    // zeros where it was never written, and a disk's read-ahead may span
    // megabytes, the whole file).
    ::madvise(p, static_cast<size_t>(end), MADV_RANDOM);
    list_at_ = p + at;
  }
}

bool ChangeJournal::write_list(uint64_t at, const void* data, size_t n) {
  if (list_at_) {
    std::memcpy(list_at_ + (at - list_offset(static_cast<uint32_t>(slot_))), data, n);
    if (!list_file_.map_cut()) return true;
    list_file_.unmap();  // cut short behind our back: written as a file from now on
    list_at_ = nullptr;
  }
  return list_file_.write_at(at, data, n);
}

// The list's number goes in last: an entry a kill cut short in the mapping
// does not carry it, and the recovery stops there. An append's entry is its
// head alone, with the length 0.
void ChangeJournal::write_entry(uint32_t recno, const std::string_view* before,
                                const std::string_view* after) {
  const uint64_t at = list_offset(static_cast<uint32_t>(slot_)) + 16 + list_used_;
  const uint64_t size = before ? entry_size() : 16;
  char head[16];
  put_le32(head, recno);
  put_le32(head + 4, before ? record_len_ : 0);
  put_le64(head + 8, list_number_);
  if (list_at_) {
    char* e = list_at_ + 16 + list_used_;
    std::memcpy(e, head, 8);
    if (before) {
      std::memcpy(e + 16, before->data(), record_len_);
      std::memcpy(e + 16 + record_len_, after->data(), record_len_);
    }
    std::memcpy(e + 8, head + 8, 8);
    if (!list_file_.map_cut()) return ++listed_, list_used_ += size, void();
    list_file_.unmap();
    list_at_ = nullptr;
  }
  std::string& e = slot_buf_;
  e.assign(size, '\0');
  std::memcpy(e.data(), head, sizeof head);
  if (before) {
    std::memcpy(e.data() + 16, before->data(), record_len_);
    std::memcpy(e.data() + 16 + record_len_, after->data(), record_len_);
  }
  if (list_file_.write_at(at, e.data(), e.size()))
    ++listed_, list_used_ += size;
  else
    list_failed_ = true;
}

// A list's head: its number (never 0) and the record length; each entry:
// record number, record length, the list's number, before, after.
bool ChangeJournal::open_list() {
  if (listing_) return true;
  if (!claim() || !open_list_file()) return false;
  if (!list_mapped_) map_list();
  if (list_number_ == 0) {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    list_number_ = (static_cast<uint64_t>(ts.tv_sec) << 32 ^ static_cast<uint64_t>(ts.tv_nsec)) ^
                   (static_cast<uint64_t>(::getpid()) << 20);
  }
  if (++list_number_ == 0) ++list_number_;
  char head[16] = {};
  put_le64(head, list_number_);
  put_le32(head + 8, record_len_);
  if (!write_list(list_offset(static_cast<uint32_t>(slot_)), head, sizeof head)) return false;
  list_written_ = true;
  listing_ = true;
  last_open_ = false;
  list_failed_ = false;
  listed_ = 0;
  list_used_ = 0;
  return true;
}

void ChangeJournal::close_list() {
  listing_ = false;
  last_open_ = false;
  if (!list_written_) return;
  // The records the list covers are in the file before it is let go.
  write_pending_records();
  const char zero[8] = {};
  write_list(list_offset(static_cast<uint32_t>(slot_)), zero, sizeof zero);
  list_written_ = false;
}

bool ChangeJournal::open_file() {
  if (file_.is_open()) return true;
  if (file_.open(path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok) return true;
  // Another station may make it at the same moment.
  return file_.create(path_, false) ||
         file_.open(path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok;
}

bool ChangeJournal::claim() {
  if (slot_ >= 0) return true;
  if (failed_ || !open_file()) return failed_ = true, false;
  for (uint32_t k = 0; k < kSlots; ++k) {
    if (!file_.try_lock(kLockBase + k, 1, true)) continue;
    slot_ = k;
    map_slot();
    return true;
  }
  return failed_ = true, false;
}

// Where the file system shows a mapping's writes to every station, the
// slot is written into a mapping of the file: no system call per change.
void ChangeJournal::map_slot() {
  const uint64_t end = slot_offset(static_cast<uint32_t>(slot_)) + slot_size_;
  if (!file_.maps_coherently() || !file_.extend(end)) return;
  if (char* p = file_.map(end, true)) slot_at_ = p + slot_offset(static_cast<uint32_t>(slot_));
}

bool ChangeJournal::write_slot(const void* data, size_t n) {
  if (slot_at_) {
    std::memcpy(slot_at_, data, n);
    if (!file_.map_cut()) return true;
    file_.unmap();  // cut short behind our back: written as a file from now on
    slot_at_ = nullptr;
  }
  return file_.write_at(slot_offset(static_cast<uint32_t>(slot_)), data, n);
}

void ChangeJournal::begin(uint32_t recno, std::string_view before, std::string_view after) {
  if (before.size() != record_len_ || after.size() != record_len_) return;
  mark(recno, &before, after);
}

void ChangeJournal::appended(uint32_t recno, std::string_view raw) {
  if (raw.size() == record_len_) mark(recno, nullptr, raw);
}

// `before` null: an append of `after`.
void ChangeJournal::mark(uint32_t recno, const std::string_view* before, std::string_view after) {
  if (!claim()) return;
  if (listing_) {
    // An entry is put right from what the record holds then, so while the
    // last one's keys are not in yet, a change of its record from the bytes
    // it told of is covered by it (the REPLACE after an append).
    if (before && last_open_ && recno == last_listed_ && *before == last_listed_after_) return;
    if (listed_ >= kListCap) {
      list_failed_ = true;
      return;
    }
    write_entry(recno, before, &after);
    if (!list_failed_) {
      last_listed_ = recno;
      last_listed_after_.assign(after);
      last_open_ = true;
    }
    return;
  }
  // The slot still tells of this record as it is in the file now, keys not
  // yet in (the REPLACE after an append): its repair puts the keys of what
  // the record holds then, so it covers this change as well.
  if (before && marked_ && recno == marked_recno_ && *before == marked_after_) return;
  // The change the slot told of is in the file before the slot forgets it.
  if (written_) write_pending_records();
  if (before) {
    std::string& slot = slot_buf_;
    slot.assign(slot_size_, '\0');
    put_le32(slot.data(), recno);
    put_le32(slot.data() + 4, record_len_);
    std::memcpy(slot.data() + 8, before->data(), record_len_);
    std::memcpy(slot.data() + 8 + record_len_, after.data(), record_len_);
    marked_ = write_slot(slot.data(), slot.size());
  } else {
    // Number and length in one store: a kill leaves the slot's head whole.
    char head[8];
    put_le32(head, recno);
    put_le32(head + 4, 0);
    marked_ = write_slot(head, sizeof head);
  }
  written_ = written_ || marked_;
  marked_recno_ = recno;
  marked_after_.assign(after);
}

void ChangeJournal::end() {
  marked_ = false;
  last_open_ = false;
}

void ChangeJournal::recover(const Repair& repair) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec) || !open_file()) return;
  const uint64_t size = file_.size();
  std::string slot(slot_size_, '\0');
  for (uint32_t k = 0; k < kSlots && slot_offset(k) + slot_size_ <= size; ++k) {
    if (static_cast<int64_t>(k) == slot_) continue;
    if (!file_.read_at(slot_offset(k), slot.data(), slot.size())) break;
    const uint32_t recno = get_le32(slot.data());
    if (recno == 0 || !known_length(get_le32(slot.data() + 4))) continue;
    if (!file_.try_lock(kLockBase + k, 1, true)) continue;  // its station is at work
    // Read again under the lock: the station may have ended meanwhile.
    if (file_.read_at(slot_offset(k), slot.data(), slot.size()) && get_le32(slot.data()) == recno &&
        known_length(get_le32(slot.data() + 4))) {
      std::string_view s(slot);
      if (get_le32(slot.data() + 4) == 0)
        repair(recno, {}, {});
      else
        repair(recno, s.substr(8, record_len_), s.substr(8 + record_len_, record_len_));
      const char zero[4] = {};
      file_.write_at(slot_offset(k), zero, sizeof zero);
    }
    file_.unlock(kLockBase + k, 1);
  }
  if (!std::filesystem::exists(list_path_, ec) || !open_list_file()) return;
  const uint64_t list_size = list_file_.size();
  for (uint32_t k = 0; k < kSlots && list_offset(k) + 16 <= list_size; ++k)
    if (static_cast<int64_t>(k) != slot_) recover_list(k, repair);
}

void ChangeJournal::recover_list(uint32_t k, const Repair& repair) {
  char head[16];
  if (!list_file_.read_at(list_offset(k), head, sizeof head) || get_le64(head) == 0 ||
      get_le32(head + 8) != record_len_)
    return;
  // The slot's lock is the list's: its station is at work, or died.
  if (!file_.try_lock(kLockBase + k, 1, true)) return;
  if (list_file_.read_at(list_offset(k), head, sizeof head) && get_le64(head) != 0) {
    const uint64_t number = get_le64(head);
    std::string e(entry_size(), '\0');
    uint64_t at = list_offset(k) + 16;
    for (uint32_t n = 0; n < kListCap; ++n) {
      if (!list_file_.read_at(at, e.data(), 16) || get_le64(e.data() + 8) != number ||
          get_le32(e.data()) == 0 || !known_length(get_le32(e.data() + 4)))
        break;
      if (get_le32(e.data() + 4) == 0) {
        repair(get_le32(e.data()), {}, {});
        at += 16;
        continue;
      }
      if (!list_file_.read_at(at + 16, e.data() + 16, e.size() - 16)) break;
      std::string_view s(e);
      repair(get_le32(e.data()), s.substr(16, record_len_),
             s.substr(16 + record_len_, record_len_));
      at += e.size();
    }
    const char zero[8] = {};
    list_file_.write_at(list_offset(k), zero, sizeof zero);
  }
  file_.unlock(kLockBase + k, 1);
}

}  // namespace qel::store
