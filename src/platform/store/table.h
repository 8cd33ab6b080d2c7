// One open DBF table (with its FPT memo file): the file layer of the store.
//
// Contract:
// - Opening is shared (other handles and processes may open and change the
//   table) or exclusive (fails while any other handle anywhere has it open;
//   while it is held, every other open fails).
// - Records are numbered from 1. `read` loads a record from the file into the
//   handle's buffer (always from the file, so other processes' changes are
//   seen); `get` decodes a field of the buffer (text to UTF-8, memos loaded).
// - Every change (replace, append, delete, recall) is written to the file
//   before the call returns, under the record lock (taken automatically in
//   shared mode when the caller does not hold it, and released again then).
//   The record goes out in one write with all its fields set, then the
//   observer (the tags) hears of it, both under that lock. Shared, the
//   index lock its keys need is taken before the record goes out: when it
//   cannot be had, the change fails and the file stays as it was (a shared
//   append still waiting for its values is then given up: it was never in
//   the file).
// - `append_blank` appends under the header lock: the record count in the
//   header is re-read and raised under that lock, so appends from several
//   processes never overlap. Shared, outside this handle's whole-table
//   lock, the blank record waits for the REPLACE that follows, with the
//   header lock kept: the record goes out once with its values and then
//   the count, and only then do the tags hear of it. Whatever else needs
//   the file first (a move, another append, a lock, UNLOCK, FLUSH, close)
//   writes it blank; the header count never counts a record not in the
//   file. The new record stays locked by this handle
//   while it stays loaded (its fields filled in), and the lock goes when the
//   handle moves to another record or appends again, unless it was asked
//   for by lock_record meanwhile: a routine appending many records keeps
//   one lock, not one per record.
//   In exclusive use nobody else reads the count: it is saved every 1024
//   appends, by flush() and at close (a table cut off before that opens
//   with the header check off, with every appended record).
// - While a shared handle holds the whole-table lock, nobody else can change
//   the table: the count and the loaded record are read again when the lock
//   is taken, then records are served from memory as in exclusive use.
// - Failures return false (or nullptr) and report one event to the ErrorSink
//   with the number of core/error.h; nothing throws.
// - The header consistency check (record count against file size, header
//   length, field layout) can be switched off so a damaged table can still be
//   opened and copied.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/value.h"
#include "platform/store/field.h"
#include "platform/text/codepage.h"

namespace qel::store {

enum class OpenMode { Shared, Exclusive };

// File flavours the store writes. Reading accepts these and the other
// xBase flavours imports meet (0x02, 0xFB, 0x83 with DBT, 0xF5 with FPT, 0x31, 0x32).
enum class TableFormat {
  Vfp,      // 0x30, 263-byte backlink, table flags, code-page mark
  DBase3,   // 0x03 (0x83 with a DBT memo)
  FoxPro2,  // 0xF5 with FPT memos (0x03 without memos)
};

struct CreateOptions {
  TableFormat format = TableFormat::Vfp;
  text::CodePage code_page = text::CodePage::Win1250;
  bool mark_code_page = true;    // write the code-page mark in byte 29
  std::string backlink;          // relative path of the owning DBC ("" = free table)
  int memo_block_size = 64;      // FPT block size in bytes
  bool overwrite = true;         // replace an existing file (SET SAFETY OFF)
  bool has_cdx_flag = false;     // set table flag 0x01 (the index layer creates the CDX)
  const Clock* clock = nullptr;  // date of last update; null: none written
  bool container = false;        // set table flag 0x04: the table is a DBC
  // Closing the new table forces what it changed to disk (see OpenOptions).
  bool sync_at_close = true;
};

struct OpenOptions {
  bool check_header = true;  // consistency check of the header (off: open damaged tables)
  bool read_only = false;
  // Code page for tables without a mark; tables with a mark use theirs.
  text::CodePage default_code_page = text::CodePage::Win1250;
  const Clock* clock = nullptr;  // date of last update written on change; null: left as stored
  // Closing a changed table forces its data to disk; off, it is handed to
  // the system as every other write (a file made to be handed on).
  bool sync_at_close = true;
};

// Told of every change so that indexes follow the records. `before`/`after`
// are whole raw records (delete flag first); `before` is empty for appends.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void record_changed(uint32_t recno, std::string_view before, std::string_view after) = 0;
  // In shared use, an append about to write record `recno` (`raw`, blank
  // but for its auto-increment values), told before anything is written.
  virtual void record_appending(uint32_t recno, std::string_view raw) { (void)recno, (void)raw; }
  // In shared use, record `recno` about to be written from `before` to
  // `after` (`before` empty: an append going out): the locks its keys need
  // are taken now, so that a change whose keys cannot be entered is not
  // made. False (reported): nothing is written, and an append is given up.
  // After true, keys_in() follows once the write is over.
  virtual bool keys_ready(uint32_t recno, std::string_view before, std::string_view after) {
    (void)recno, (void)before, (void)after;
    return true;
  }
  // The write keys_ready() prepared is over (`written`: the record is in
  // the file and told of); its keys are in, the locks taken for them go.
  virtual void keys_in(bool written) { (void)written; }
  // After pack or zap: every record number may have changed.
  virtual void table_rewritten() = 0;
  // The whole-table lock of a shared table taken or let go: while it is
  // held no other station changes the table or its indexes.
  virtual void file_lock_changed(bool held) { (void)held; }
  // A lock of this handle is about to go: record `recno`'s, or with 0 all
  // of them (the whole-table lock too). Keys held back under it go in first.
  virtual void lock_leaving(uint32_t recno) { (void)recno; }
};

class DbfTable;

class Table {
 public:
  virtual ~Table() = default;
  // The table as the DBF engine it is (null for any other kind): asked at
  // every append, where a dynamic_cast would cost more than the rest of the call.
  virtual DbfTable* as_dbf() { return nullptr; }

  static std::unique_ptr<Table> open(const std::filesystem::path& dbf, OpenMode mode,
                                     ErrorSink& errors, const OpenOptions& opts = {});
  static std::unique_ptr<Table> create(const std::filesystem::path& dbf, const Structure& fields,
                                       ErrorSink& errors, const CreateOptions& opts = {});

  // --- description
  virtual const std::filesystem::path& path() const = 0;
  virtual OpenMode mode() const = 0;
  virtual const Structure& fields() const = 0;               // without the hidden _NullFlags field
  virtual int field_index(std::string_view name) const = 0;  // case-insensitive; -1 if none
  virtual uint8_t type_byte() const = 0;
  virtual uint8_t table_flags() const = 0;  // byte 28
  virtual text::CodePage code_page() const = 0;
  virtual std::string backlink() const = 0;
  virtual void set_backlink(const std::string& dbc_relative_path) = 0;
  virtual void set_cdx_flag(bool on) = 0;
  virtual uint32_t record_length() const = 0;
  virtual uint32_t header_length() const = 0;

  // --- records
  // Record count from the header as last read; refresh() re-reads it (other
  // processes' appends).
  virtual uint32_t record_count() const = 0;
  virtual uint32_t refresh() = 0;
  // Loads record `recno` (1..count) into the buffer. 0 or past the end: false, no error.
  virtual bool read(uint32_t recno) = 0;
  // Loads record `recno` from bytes the caller read from it earlier (a grid
  // keeps the rows it shows), without reading the file; false when they are
  // not a whole record.
  virtual bool load_copy(uint32_t recno, std::string_view raw) = 0;
  // While held, a record read again comes from the copy read since the hold
  // began (a screenful painted at once reads the same records many times);
  // ending the hold forgets the copies.
  virtual void hold_reads(bool on) { (void)on; }
  // Under a hold, a pass that reads each record it needs once keeps no copy
  // of it for a read again: a record read again is read from the file. The
  // loaded record may then show the file as it stands until the next read
  // (where the file is mapped); the hold's end makes it a copy again.
  virtual void read_once(bool on) { (void)on; }
  // A record about to be read: where records lie in memory, its bytes are
  // asked for now (a hint; nothing is read or checked).
  virtual void prefetch(uint32_t recno) const { (void)recno; }
  // The bytes of record `recno` as `read` would serve them now, where they
  // lie in memory (this handle's copy, or a coherent mapping of the file),
  // without loading the record or reading the file; null otherwise (then
  // `read` it). A filter passes over most records of a scan this way.
  virtual const char* in_memory(uint32_t recno) {
    (void)recno;
    return nullptr;
  }
  // The same for a run of records from `recno` on, side by side in memory:
  // `n` of them (0 with null), each as in_memory would give it.
  virtual const char* in_memory_run(uint32_t recno, uint32_t& n) {
    const char* p = in_memory(recno);
    n = p ? 1 : 0;
    return p;
  }
  virtual uint32_t recno() const = 0;  // 0 when no record is loaded
  virtual bool deleted() const = 0;
  virtual Value get(int field) const = 0;
  // The same into `out`: a text goes into the room `out` has already, so a
  // field read row after row into one value allocates nothing.
  virtual void get_into(int field, Value& out) const { out = get(field); }
  virtual bool is_null(int field) const = 0;
  // The raw bytes of the loaded record (delete flag first) and a decoder for
  // any raw record, for the index layer.
  virtual std::string_view raw() const = 0;
  // Where a character field lies in raw(): true for a fixed-width text that
  // cannot be null (C without the null flag), so its bytes are its value.
  virtual bool text_slot(int field, size_t& offset, size_t& len) const {
    (void)field, (void)offset, (void)len;
    return false;
  }
  virtual Value decode(std::string_view raw_record, int field) const = 0;

  // Writes the given fields of the loaded record. A value that does not fit
  // (number too wide: error 39) leaves the record unchanged and returns false.
  virtual bool replace(const std::vector<std::pair<int, Value>>& assignments) = 0;
  bool replace(int field, const Value& v) { return replace({{field, v}}); }
  virtual bool append_blank() = 0;
  virtual bool set_deleted(bool deleted) = 0;
  // Whether records of `other` are records of this table byte for byte
  // (same flavour, fields, places and code page; no auto-increment field).
  virtual bool same_layout(const Table& other) const {
    (void)other;
    return false;
  }
  // Appends whole raw records of a table of the same layout as they stand
  // (the delete flag too); the memos they point at are read from `from` and
  // written to this table's memo file. In exclusive use they go out in one
  // write; the count and the tags follow as for appends one by one.
  virtual bool append_records(std::string_view raw, const Table& from) {
    (void)raw, (void)from;
    return false;
  }

  // A change of several steps (REPLACE of several fields, each expression
  // seeing the fields set before it). begin_change() takes the record lock
  // when the caller holds none (109 when another station has it) and reads
  // the loaded record again, so that what the command computes starts from
  // the file's bytes; replace() and set_deleted() then change the loaded
  // record in memory only. end_change(true) writes the record in one write
  // and then tells the observer; end_change(false) leaves the file as it
  // was; either lets go of the lock that begin_change() took. Loading
  // another record drops the change.
  virtual bool begin_change() = 0;
  virtual bool end_change(bool commit) = 0;

  // --- locks (POSIX byte-range at the platform's offsets; several records at once)
  // The function forms RLOCK()/FLOCK(): one attempt; false without an error
  // when another station holds the lock (a record out of range: error 5).
  // Commands that lock by themselves (replace, append) do report 109/108.
  virtual bool lock_record(uint32_t recno) = 0;
  virtual bool lock_file() = 0;
  virtual bool holds_record_lock(uint32_t recno) const = 0;
  virtual bool holds_file_lock() const = 0;
  virtual void unlock_record(uint32_t recno) = 0;
  virtual void unlock_all() = 0;

  // --- maintenance (exclusive use required: error 1705 otherwise)
  virtual bool pack() = 0;   // drops deleted records, compacts the memo file
  virtual bool zap() = 0;    // drops all records
  virtual bool flush() = 0;  // forces data and header to disk
  // Writes what this handle keeps back (the count, a record still in
  // memory) without forcing it to disk.
  virtual bool write_out() { return flush(); }
  // A table in exclusive use that no one reads but through this handle (a
  // session's cursor): its appended records may wait in memory, served
  // from there, until the count is saved, a FLUSH, PACK, ZAP or close; and
  // closing it forces nothing to disk (it is removed or handed on after).
  virtual void set_private(bool on) { (void)on; }
  // A shared append waiting for its values (see append_blank) written as
  // it stands, so that its keys can follow before the tags are closed or
  // flushed.
  virtual bool write_waiting_append() { return true; }
  // A number that moves with every change of the table made through any
  // handle of this process (replace, delete, recall, append, pack, zap),
  // and with another station's appends once the count read from the file
  // shows them (each call looks). Equal numbers: nothing seen changed.
  // Another station's change of a record already there is not seen.
  virtual uint64_t change_count() { return 0; }
  // The lowest record changed (as change_count counts) since change_count()
  // gave `stamp`; UINT32_MAX when nothing was, 1 when that is not known (a
  // PACK or ZAP, or too many changes since).
  virtual uint32_t first_changed_since(uint64_t stamp) {
    (void)stamp;
    return 1;
  }

  virtual void set_observer(TableObserver* obs) = 0;
};

// A shared append of this thread kept waiting for its REPLACE goes out now,
// as it stands. The program calls it whenever it waits for the user: the
// header lock kept meanwhile would hold up every other station's append.
void write_waiting_appends();

// Removes a table's files (.dbf and its .fpt/.dbt/.cdx), ignoring missing ones.
bool remove_table_files(const std::filesystem::path& dbf);

}  // namespace qel::store
