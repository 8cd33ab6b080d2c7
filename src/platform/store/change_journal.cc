#include "platform/store/change_journal.h"

#include <cstring>
#include <string>

#include "platform/store/byte_order.h"

namespace qel::store {

ChangeJournal::ChangeJournal(std::filesystem::path dbf, uint32_t record_len)
    : path_(path_for(dbf)), record_len_(record_len), slot_size_(8 + 2 * uint64_t{record_len}) {}

ChangeJournal::~ChangeJournal() {
  if (!written_) return;
  const char zero[4] = {};
  file_.write_at(slot_offset(static_cast<uint32_t>(slot_)), zero, sizeof zero);
}

std::filesystem::path ChangeJournal::path_for(const std::filesystem::path& dbf) {
  std::filesystem::path p = dbf;
  return p.replace_extension(".jrn");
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
    return true;
  }
  return failed_ = true, false;
}

void ChangeJournal::begin(uint32_t recno, std::string_view before, std::string_view after) {
  if (before.size() != record_len_ || after.size() != record_len_ || !claim()) return;
  std::string slot(slot_size_, '\0');
  put_le32(slot.data(), recno);
  put_le32(slot.data() + 4, record_len_);
  std::memcpy(slot.data() + 8, before.data(), record_len_);
  std::memcpy(slot.data() + 8 + record_len_, after.data(), record_len_);
  marked_ = file_.write_at(slot_offset(static_cast<uint32_t>(slot_)), slot.data(), slot.size());
  written_ = written_ || marked_;
}

void ChangeJournal::end() {
  marked_ = false;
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
    if (recno == 0 || get_le32(slot.data() + 4) != record_len_) continue;
    if (!file_.try_lock(kLockBase + k, 1, true)) continue;  // its station is at work
    // Read again under the lock: the station may have ended meanwhile.
    if (file_.read_at(slot_offset(k), slot.data(), slot.size()) && get_le32(slot.data()) == recno) {
      std::string_view s(slot);
      repair(recno, s.substr(8, record_len_), s.substr(8 + record_len_, record_len_));
      const char zero[4] = {};
      file_.write_at(slot_offset(k), zero, sizeof zero);
    }
    file_.unlock(kLockBase + k, 1);
  }
}

}  // namespace qel::store
