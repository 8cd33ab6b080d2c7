// What the stations are in the middle of writing to a shared table with
// tags, kept beside it in <table>.jrn: a station killed between writing a
// record (a change or an append) and changing its keys leaves the tags
// disagreeing with the table, and the next station to open the table puts
// that record's keys right.
//
// Contract:
// - Each handle claims one slot at its first change and keeps it while it
//   lives, held by a byte lock on the journal file that the system lets go
//   when the process dies. Slot k is 8 bytes (record number, record length)
//   then the record before and after the change. An append is the 8 bytes
//   alone with the length 0: its record is put right from what it holds,
//   and any change of it after its keys went in has an entry of its own.
// - begin() writes the slot in one write before the record goes out; end()
//   says the tags have the new keys. The slot is cleared only when the
//   handle goes (or overwritten by the next begin()): a finished change
//   left in it by a station that died later is put right again at no harm,
//   since a repair gives the record the keys of what it holds now. A change
//   of the record a still marked slot tells of, from the bytes it says the
//   record has, writes nothing: that repair covers it too.
// - recover() calls `repair` for every marked slot whose lock is free (its
//   station died), holding that lock meanwhile so that two stations opening
//   at once do not both repair it; a slot repaired is cleared.
// - While a list is open (open_list .. close_list), each change goes instead
//   into the handle's list in <table>.jrl, after the ones before it: the
//   index files keep the list's changes in memory until the list is closed
//   (written once per slice, see cdx/node_store.h), so a station killed in
//   between leaves every one of them to be put right. Entries carry the
//   list's number, so those of an older list are never taken for its own.
// - The journal only helps: when its file cannot be made or written the
//   change goes on without it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/store/os/os_file.h"

namespace qel::store {

class ChangeJournal {
 public:
  ChangeJournal(std::filesystem::path dbf, uint32_t record_len);
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  void begin(uint32_t recno, std::string_view before, std::string_view after);
  // An append of `raw` as record `recno`: told by the number alone.
  void appended(uint32_t recno, std::string_view raw);
  void end();

  // False when no list could be started (changes then go to the slot).
  bool open_list();
  void close_list();
  bool listing() const { return listing_; }
  // The open list has room for few more changes, or lost one: close it
  // (once what it covers is written) before more changes.
  bool list_spent() const { return listing_ && (list_failed_ || listed_ + 8 >= kListCap); }

  // `before` and `after` empty: an append's, from what the record holds.
  using Repair =
      std::function<void(uint32_t recno, std::string_view before, std::string_view after)>;
  // Looks only when the journal file exists.
  void recover(const Repair& repair);

  static std::filesystem::path path_for(const std::filesystem::path& dbf);
  static std::filesystem::path list_path_for(const std::filesystem::path& dbf);

 private:
  bool open_file();
  bool claim();
  uint64_t slot_offset(uint32_t k) const { return uint64_t{k} * slot_size_; }
  uint64_t entry_size() const { return 16 + 2 * uint64_t{record_len_}; }
  // A slot's or entry's length field: the record's, or 0 for an append.
  bool known_length(uint32_t len) const { return len == record_len_ || len == 0; }
  uint64_t list_offset(uint32_t k) const { return uint64_t{k} * (16 + kListCap * entry_size()); }
  void map_slot();
  bool write_slot(const void* data, size_t n);
  bool open_list_file();
  // Our list's part of <table>.jrl in a mapping, where the file system
  // shows it to every station: no system call per listed change.
  void map_list();
  bool write_list(uint64_t at, const void* data, size_t n);
  // Writes an entry at the list's end; no bytes: an append's.
  void write_entry(uint32_t recno, const std::string_view* before, const std::string_view* after);
  void mark(uint32_t recno, const std::string_view* before, std::string_view after);
  void recover_list(uint32_t k, const Repair& repair);

  static constexpr uint32_t kSlots = 1024;
  static constexpr uint64_t kLockBase = 0x40000000;  // lock bytes, past any slot
  static constexpr uint32_t kListCap = 1024;         // changes a list holds

  std::filesystem::path path_;
  std::filesystem::path list_path_;
  uint32_t record_len_;
  uint64_t slot_size_;
  OsFile file_;
  OsFile list_file_;
  bool failed_ = false;
  bool marked_ = false;
  uint32_t marked_recno_ = 0;  // what the marked slot tells of
  std::string marked_after_;
  std::string slot_buf_;
  bool written_ = false;     // the slot holds a change, finished or not
  int64_t slot_ = -1;        // claimed slot; -1 none yet
  char* slot_at_ = nullptr;  // the slot in a mapping of the file, where it is written
  bool listing_ = false;
  bool list_failed_ = false;
  bool list_written_ = false;  // a list's head is out and not cleared
  uint32_t listed_ = 0;        // changes in the open list
  uint64_t list_used_ = 0;     // their bytes, after the list's head
  uint32_t last_listed_ = 0;   // the record the list's last entry tells of
  std::string last_listed_after_;
  bool last_open_ = false;  // its keys not in yet (no end() since)
  uint64_t list_number_ = 0;
  char* list_at_ = nullptr;  // our list's head in a mapping of the list file
  bool list_mapped_ = false;  // tried
  static constexpr uint64_t kListMapMost = uint64_t{64} << 20;
};

}  // namespace qel::store
