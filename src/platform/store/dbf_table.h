// The Table of table.h over a DBF file and its memo file. Internal to the
// store: others use Table::open / Table::create.
//
// Split by subject: dbf_table.cc (open, create, description, close),
// dbf_records.cc (read, decode, replace, append, delete), dbf_locks.cc
// (record, table and header locks), dbf_maintenance.cc (pack, zap, flush).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/dbf_header.h"
#include "platform/store/field_codec.h"
#include "platform/store/memo_file.h"
#include "platform/store/name_cache.h"
#include "platform/store/os/os_file.h"
#include "platform/store/record_cache.h"
#include "platform/store/table.h"

namespace qel::store {

class DbfTable;

// `to` made a copy of `from`: a plain copy where it holds as many bytes
// already (the buffers of a table's records keep their length from change
// to change, and the general assign costs more than the copy itself).
inline void copy_record(std::string& to, std::string_view from) {
  if (to.size() == from.size())
    std::memmove(to.data(), from.data(), from.size());
  else
    to.assign(from);
}

// A file's change counter, shared by its handles in this process, with the
// first record of each of its last changes.
struct ChangeCell {
  static constexpr size_t kRecent = 32;
  uint64_t number = 0;
  std::array<std::pair<uint64_t, uint32_t>, kRecent> recent{};  // number, first record
  size_t next = 0;
  uint64_t forgotten = 0;  // the number of the last change no longer in `recent`
  // The handle whose changed records wait for one write (see pend_), if
  // any: another handle reading the file has them written first.
  DbfTable* pending = nullptr;
};

// Every table of this thread whose changed records wait for one write
// writes them: the change journal forgets a change only after this.
void write_pending_records();
// While covered (nestable; see Session::cover_changes) the changed records
// of several tables of this thread may wait at once; the end of the cover
// writes them.
void cover_pending(bool on);

class DbfTable final : public Table {
 public:
  DbfTable* as_dbf() override { return this; }
  static std::unique_ptr<Table> open_file(const std::filesystem::path& dbf, OpenMode mode,
                                          ErrorSink& errors, const OpenOptions& opts);
  static std::unique_ptr<Table> create_file(const std::filesystem::path& dbf,
                                            const Structure& fields, ErrorSink& errors,
                                            const CreateOptions& opts);
  ~DbfTable() override;

  const std::filesystem::path& path() const override { return path_; }
  OpenMode mode() const override { return mode_; }
  const Structure& fields() const override { return structure_; }
  int field_index(std::string_view name) const override;
  uint8_t type_byte() const override { return h_.type; }
  uint8_t table_flags() const override { return h_.flags; }
  text::CodePage code_page() const override { return cp_; }
  std::string backlink() const override { return h_.backlink; }
  void set_backlink(const std::string& dbc_relative_path) override;
  void set_cdx_flag(bool on) override;
  uint32_t record_length() const override { return h_.record_len; }
  uint32_t header_length() const override { return h_.header_len; }

  uint32_t record_count() const override { return h_.count; }
  uint32_t refresh() override;
  bool read(uint32_t recno) override;
  bool load_copy(uint32_t recno, std::string_view raw) override;
  void hold_reads(bool on) override;
  // As when the hold's room for copies is spent; a record in the mapping is
  // read where it lies, until the next read or the hold's end.
  void read_once(bool on) override { read_once_ = on; }
  const char* in_memory(uint32_t r) override {
    if (r - 1 >= h_.count || r == unwritten_ || in_tail(r) || in_pending(r) || other_pending())
      return nullptr;
    if (sole_writer()) {
      if (const char* p = mapped(r)) {
        // Going forward, the records a few steps on are asked of memory now.
        if (r == scanned_ + 1) scan_ahead(r);
        scanned_ = r;
        touch();
        return whole(p);
      }
      return rcache_.find(r);
    }
    if (held_)
      if (const char* p = rcache_.find(r)) return p;
    return shared_in_mapping(r);
  }
  const char* in_memory_run(uint32_t r, uint32_t& n) override;
  void prefetch(uint32_t r) const override {
    hinted_ = true;
    prefetch_at(sole_writer() ? mapped(r) : held_ ? held_mapped(r) : nullptr);
  }
  // Whether records are read through a mapping of the file now.
  bool reads_mapped() const { return map_ != nullptr && sole_writer(); }
  uint32_t recno() const override { return recno_; }
  bool deleted() const override { return recno_ != 0 && cur()[0] == '*'; }
  Value get(int field) const override;
  void get_into(int field, Value& out) const override;
  bool is_null(int field) const override;
  std::string_view raw() const override { return {cur(), rec_.size()}; }
  bool text_slot(int field, size_t& offset, size_t& len) const override;
  Value decode(std::string_view raw_record, int field) const override;

  bool replace(const std::vector<std::pair<int, Value>>& assignments) override;
  using Table::replace;
  bool append_blank() override;
  bool same_layout(const Table& other) const override;
  bool append_records(std::string_view raw, const Table& from) override;
  bool set_deleted(bool deleted) override;
  bool begin_change() override;
  bool end_change(bool commit) override;

  bool lock_record(uint32_t recno) override;
  bool lock_file() override;
  bool holds_record_lock(uint32_t recno) const override;
  bool holds_file_lock() const override { return mode_ == OpenMode::Exclusive || file_locked_; }
  void unlock_record(uint32_t recno) override;
  void unlock_all() override;

  bool pack() override;
  bool zap() override;
  bool flush() override;
  // FLUSH in two steps, so that one FLUSH of several tables forces their
  // files at once: flush_writes() writes what flush() writes and names the
  // files flush() would then force; the caller syncs them (OsFile::sync
  // only, on any thread) and flush_synced() ends it with what they said,
  // reporting as flush() would. False from flush_writes(): a write failed,
  // reported, nothing to force.
  struct FlushSyncs {
    bool needed = false;   // flush_synced() follows
    bool written = false;  // the count and the file's size went out
    std::array<OsFile*, 2> files{};  // the table's, its memo's (null: not forced)
    std::array<bool, 2> synced{true, true};
  };
  bool flush_writes(FlushSyncs& f);
  bool flush_synced(const FlushSyncs& f);
  bool write_out() override;
  void set_private(bool on) override;
  bool write_waiting_append() override {
    return write_unwritten_record() && write_pending_appends();
  }
  // The table of this thread whose append waits, if any, writes it.
  static void write_waiting_of_thread();
  uint64_t change_count() override;
  uint32_t first_changed_since(uint64_t stamp) override;

  void set_observer(TableObserver* obs) override;

  // --- appends handed their record whole (see bound_fields.h)
  // The blank record an append starts from, the end-of-file mark after it;
  // made once.
  const std::string& blank_image();
  const FieldSlot& slot(int field) const { return h_.fields[static_cast<size_t>(field)]; }
  // REPLACE's bytes of `assign` over `rec`, a record of this table. False,
  // with nothing reported and `rec` part written, where the two commands
  // must do it: a memo, a field not in the table, a value that does not fit.
  bool encode_into(const std::vector<std::pair<int, Value>>& assign, char* rec) const {
    for (const auto& [i, v] : assign)
      if (!encode_one(i, v, rec)) return false;
    return true;
  }
  bool encode_one(int field, const Value& v, char* rec) const;
  // encode_into() of `assign` over the blank record, into `rec` (the whole
  // record, delete flag first). The same fields appended again with values
  // mostly as before start from the record made last: only the values that
  // differ are encoded (the same bytes; a null value starts from blank).
  bool encode_whole(const std::vector<std::pair<int, Value>>& assign, std::string& rec);
  // Whether the next append may be handed its record whole: no change under
  // way, no auto-increment field (the append itself numbers those).
  bool takes_whole_records() const { return !changing_ && h_.type != dbf::kVfpAutoinc; }
  // APPEND BLANK and a REPLACE that leaves the record as `rec` (a whole
  // record, delete flag first): the same locks, bytes and count, but the
  // record goes out at once in one write, and the tags hear of it once.
  bool append_whole(const char* rec) { return append_record(rec); }
  // The number the next append takes where this handle alone writes the
  // file (exclusive use, or under its own file lock), known before it is
  // made; 0 elsewhere (the append lock tells it).
  uint32_t next_own_append() const { return sole_writer() && !read_only_ ? h_.count + 1 : 0; }

 private:
  DbfTable(ErrorSink& errors) : errors_(errors) {}

  // --- dbf_table.cc
  bool open_impl(const std::filesystem::path& p, OpenMode mode, const OpenOptions& opts);
  bool take_open_mode_lock();
  bool load_header();
  bool count_fits_under_lock(uint64_t& size);
  // Past the count, the records of one write of appends under the table
  // lock (see keep_pending), cut off or their count about to follow: each
  // starting with its delete flag (or the end-of-file mark), the last
  // perhaps cut short. Anything else there is damage.
  bool appends_past_count(uint64_t size);
  bool exclusive_writer_stopped(uint64_t size) const;
  bool open_memo();
  void build_structure();
  bool fail(int number, const std::string& statement) const;
  uint64_t record_offset(uint32_t recno) const {
    return h_.header_len + uint64_t{recno - 1} * h_.record_len;
  }
  bool shared() const { return mode_ == OpenMode::Shared; }
  // Exclusive use, or the whole-table lock held where locks belong to the
  // handle (with per-process locks another handle of ours could still write).
  bool sole_writer() const { return !shared() || (file_locked_ && OsFile::uses_ofd_locks()); }
  bool has_cdx() const { return (h_.flags & dbf::kFlagCdx) != 0; }
  // Records past the count are taken for appends cut off before they counted,
  // unless an index marks an exclusive writer's changes as unwritten.
  bool count_follows_record() const { return shared() || !has_cdx(); }
  // The first change of this handle stamps the date of last update.
  bool mark_changed();

  // --- dbf_records.cc
  // read() in general, and its report of a record that could not be read.
  bool read_any(uint32_t recno);
  [[gnu::noinline, gnu::cold]] bool read_failed(uint32_t recno);
  // Reading into rec_ makes it the loaded record again.
  bool read_into(uint32_t recno, std::string& buf);
  bool read_cached(uint32_t recno);
  // A miss of the cache read from the file: its block, or the record alone.
  bool read_block(uint32_t recno);
  bool read_copied(uint32_t recno, const char* m, const char* kept);
  bool read_fresh(uint32_t recno);
  void update_cache(uint32_t recno, const char* rec);
  void drop_cache() {
    forget_reads();
    unmap_records();
  }
  // The end of trust (or its start) keeps the mapping: it shows the file as
  // it is now, so a file lock taken again maps nothing (see keep_mapping).
  void forget_reads() {
    own();
    rcache_.clear(h_.record_len);
  }
  // Under a new file lock a mapping kept from before covers the records the
  // file holds now, as far as it reaches.
  void keep_mapping();
  // While this handle writes alone, records are read straight from a
  // shared mapping of the file, and written into it (see put): no system
  // call per record. Records past what it covers go the cached way.
  const char* mapped(uint32_t recno) const {
    return recno - 1 < mapped_ ? map_ + record_offset(recno) : nullptr;
  }
  // `p` when the file still holds the whole mapped record: each page it lies
  // on is touched, so that a cut under the mapping shows now, not as zeros.
  // One byte of each page is enough, and no more cache lines than the
  // record's first and those starting a page.
  const char* whole(const char* p) const {
    (void)*(volatile const char*)p;
    const uintptr_t end = reinterpret_cast<uintptr_t>(p) + h_.record_len;
    for (uintptr_t a = (reinterpret_cast<uintptr_t>(p) | 4095) + 1; a < end; a += 4096)
      (void)*(volatile const char*)a;
    return file_.map_cut() ? nullptr : p;
  }
  bool read_mapped(uint32_t recno);
  // `check_cut` false: the caller looks for a cut itself once it has read
  // the record.
  const char* held_mapping(uint32_t recno, bool check_cut = true);
  // held_mapping(recno, false), the record already in the mapping looked
  // at here (most reads of a hold): no call.
  const char* mapped_for_hold(uint32_t recno) {
    if (map_ && map_coherent_ && !map_refused_ && recno - 1 < h_.count &&
        record_offset(recno + 1) <= map_len_ && !sole_writer())
      return touch(), map_ + record_offset(recno);
    return held_mapping(recno, false);
  }
  // A shared table's record where a read would copy it from now: the file
  // as it stands, through a mapping the file system keeps coherent.
  const char* shared_in_mapping(uint32_t recno);
  const char* in_memory_run_single(uint32_t r, uint32_t& n);
  // Bigger than the mapping keeps: its pages are let go as they are passed.
  bool beyond_keep() const {
    return std::max(grown_size_, record_offset(h_.count + 1)) > kKeepBytes;
  }
  // Where a held read would copy `recno` from, when mapped already (a hint:
  // nothing is read there).
  const char* held_mapped(uint32_t recno) const {
    return map_ && recno - 1 < h_.count && record_offset(recno + 1) <= map_len_
               ? map_ + record_offset(recno)
               : nullptr;
  }
  bool map_records(uint32_t recno);
  // The header alone mapped, for counts read through it; false where the
  // file is not mapped.
  bool map_count();
  void unmap_records();
  // Pages of the mapping touched (roughly: bytes of records served or
  // written through it) since its pages were last let go; past kKeepBytes
  // they are let go again, so a walk of a big table keeps little of it.
  void touch() {
    if ((touched_ += h_.record_len) > kKeepBytes) release_mapped_pages();
  }
  void release_mapped_pages();
  // A pass in record order: the pages a little way on enter the page tables
  // in one go (they were let go behind the last pass), and the record a few
  // steps on is asked of memory.
  void scan_ahead(uint32_t r) {
    enter_through(record_offset(r), record_offset(r + kScanAhead + 1));
    prefetch_at(sole_writer() ? mapped(r + kScanAhead) : held_mapped(r + kScanAhead));
  }
  // The pages from `from` on, through `to` at least, in the page tables.
  void enter_through(uint64_t from, uint64_t to) {
    if (map_ != entered_map_ || to > entered_) enter_pages(from, to);
  }
  void enter_pages(uint64_t from, uint64_t to);
  void prefetch_at(const char* p) const {
    if (p) prefetch_bytes(p, h_.record_len);
  }
  // The file's size as written: while it is grown ahead for appends through
  // the mapping (exclusive use), the end of its last record and mark.
  uint64_t file_size() const { return true_size_ ? true_size_ : file_.size(); }
  // Writes through the mapping where this handle writes alone and the
  // mapping holds the bytes, else with a system call.
  bool put(uint64_t off, const char* p, size_t n);
  // A record and the end-of-file mark written at the end of the file: in
  // exclusive use through the mapping, the file grown ahead in steps.
  bool put_end(uint64_t off, const char* p, size_t n);
  bool grow_for(uint64_t end);
  // Every mapping of a handle that may write is made writable.
  bool map_writable() const { return map_ && file_.writable() && !read_only_; }
  // The mapping, made of the header alone where there is none, to write the
  // count into; null where the file is not written through one.
  char* header_mapping();
  // Cuts a file grown ahead back to its size as written: at close, FLUSH,
  // write_out and before PACK or ZAP, so that every byte of the file is as
  // one write per record would have left it.
  bool settle_size();
  // After a writer killed while its file was grown ahead: the zeros past
  // its last record go (see put_end), or, where the file may only be read,
  // `size` ends before them; a file not ending so is left alone.
  void cut_grown_tail(uint64_t& size, bool may_cut);
  // A record written at the end of the file: the mapping covers it too.
  void wrote(uint32_t recno) {
    if (recno == mapped_ + 1 && map_ && record_offset(recno + 1) <= map_len_) mapped_ = recno;
  }
  // The loaded record's bytes: rec_, or the cached block it was read from.
  const char* cur() const { return view_ ? view_ : rec_.data(); }
  // Copies a record served from the cache into rec_, before it is changed or
  // the cache lets go of it.
  void own() {
    if (view_) copy_record(rec_, std::string_view(view_, h_.record_len));
    view_ = nullptr;
  }
  bool save_count();
  Value memo_value(const FieldSlot& f, const char* rec) const;
  bool write_memos(const std::vector<std::pair<int, Value>>& assignments, std::string& rec);
  bool write_record(uint32_t recno, const std::string& rec);
  // Writes the blank record of an exclusive append still waiting for its change.
  bool write_unwritten();
  // `tell`: the tags hear of the record once it is out, as of a waiting
  // append (an append handed its record whole).
  bool write_unwritten_record(bool tell_append = false);
  // A shared append outside our own file lock waits for its values the same
  // way, under the header lock and its record's lock: the record and then
  // the count go out once, with the REPLACE that follows (or when anything
  // else needs the file), and only then do the tags hear of it.
  bool append_waits() const { return waiting_append_ != 0 && waiting_append_ == unwritten_; }
  // Another table of this thread waiting so is written before a lock is
  // waited for here: a station never waits holding an append back.
  void write_waiting_elsewhere();
  void end_waiting_append();
  // The shared append kept back (waiting, or under our file lock) dropped
  // unwritten, its number free again: its keys' lock could not be had.
  void give_up_append();
  // Gives the file's counter a number no counter of this process had, for
  // a change of records from `first` on (1: any of them).
  void note_change(uint32_t first);
  void write_unwritten_record_if_waiting() {
    if (append_waits()) write_unwritten_record();
  }
  // A count read from the file unlike the one seen last: another station appended.
  void saw_count() {
    if (h_.count != seen_count_) note_change(seen_count_ + 1), seen_count_ = h_.count;
  }
  bool write_tail();
  bool in_tail(uint32_t r) const { return tail_first_ != 0 && r >= tail_first_ && r <= h_.count; }
  // While reads are held under our own file lock, with OFD locks (a slice:
  // no other station or handle writes the file meanwhile), changed records
  // wait in pend_, one run of neighbours, and go out in one write: when the
  // run would break or grow past kPendBytes, as the hold or the lock ends,
  // before FLUSH, a count or the change journal's forgetting
  // (write_pending_records), and before another handle of ours reads the
  // file. A kill cuts that write as it would one record's: whole records
  // before the cut, untouched ones after it. Outside a held slice (a
  // posting, whose own journal counts on each REPLACE being in the file)
  // every change goes out at once.
  // Appends made so join the run at the end of the file: the records and
  // the end-of-file mark go out in one write, the count after them, so the
  // count never covers a record not in the file.
 public:
  bool write_pending();
  // The run written when it holds appends: before their keys go to the
  // index file (a key never reaches the disk before its record).
  bool write_pending_appends() { return !pend_appends_ || write_pending(); }
 private:
  bool keeps_pending() const { return held_ && sole_writer() && shared(); }
  bool in_pending(uint32_t r) const { return r - pend_first_ < pend_n_; }
  const char* pending_at(uint32_t r) const {
    return in_pending(r) ? pend_.data() + size_t{r - pend_first_} * h_.record_len : nullptr;
  }
  bool other_pending() const {
    return changes_cell_->pending != nullptr && changes_cell_->pending != this;
  }
  void write_others_pending() {
    if (other_pending()) changes_cell_->pending->write_pending();
  }
  // `appended`: `recno` is a new record at the end of the file.
  bool keep_pending(uint32_t recno, const char* rec, bool appended = false);
  void write_pending_elsewhere();
  // The records of `first`.. `n` in `into` (a block just read from the
  // file) as they wait to go out.
  void overlay_pending(uint32_t first, uint32_t n, char* into) const;
  void assign_autoinc(std::string& rec);
  // APPEND BLANK, or with `rec` the record whole (append_whole).
  bool append_record(const char* rec);
  bool commit_change(std::string& after, const char* statement);
  bool set_fields(const std::vector<std::pair<int, Value>>& assignments, bool fresh);
  // Gives the memos of a record copied from `from` blocks of this memo file.
  bool copy_memos(char* rec, const Table& from);

  // --- dbf_locks.cc
  // `exclusive` false: a read lock, enough to wait out an append.
  bool lock_header(bool exclusive = true);
  void unlock_header();
  bool lock_append(uint32_t& recno, bool& taken);
  // Locks `recno` for one write when the caller holds no lock on it.
  bool lock_for_write(uint32_t recno, bool& taken, const char* statement);
  void release_write_lock(uint32_t recno, bool taken);
  // The lock an APPEND BLANK took lasts while its record stays loaded: the
  // routine filling the record lets go of it by moving on.
  void leave_appended(uint32_t next);

  // --- dbf_maintenance.cc
  bool require_exclusive(const char* statement);
  bool pack_records(OsFile& out, MemoFile* new_memo, uint32_t& kept);
  bool copy_back(OsFile& from, OsFile& to, uint64_t to_offset, uint64_t size);
  bool write_count();
  void tell_lock(bool held);

  ErrorSink& errors_;
  std::filesystem::path path_;
  OsFile file_;
  std::unique_ptr<MemoFile> memo_;
  DbfHeader h_;
  Structure structure_;
  NameCache<128> field_at_;  // where field_index found each name
  OpenMode mode_ = OpenMode::Shared;
  OpenOptions opts_;
  const Clock* clock_ = nullptr;
  text::CodePage cp_ = text::CodePage::Win1250;
  bool read_only_ = false;
  bool registered_ = false;
  // While opening, a failure lets go of the file before it is reported, so
  // that the error handler may open the table itself (to repair it).
  bool opening_ = false;
  void abandon_open();
  uint64_t dev_ = 0, ino_ = 0;

  std::string rec_;  // the loaded record, unless view_ is set
  // A record only read is served from its cached block without a copy; the
  // block stays put until the next read, since only reads fill the cache.
  const char* view_ = nullptr;
  std::string scratch_;  // the record being changed (replace works on a copy)
  std::string blank_;    // blank_image(), once made
  // The record encode_whole() made last and the values it was made of.
  std::string last_whole_;
  std::vector<std::pair<int, Value>> last_assign_;
  uint32_t recno_ = 0;
  std::vector<uint32_t> locked_;  // record locks held, sorted
  uint32_t append_locked_ = 0;    // one of them, taken by an append and by nothing else
  bool file_locked_ = false;
  bool changed_ = false;          // something written since open: date stamped, sync at close
  bool unsynced_ = false;         // something written since a FLUSH last forced it to disk
  // The file is as this handle's last ZAP left it (appends since, if any,
  // still in memory): a ZAP again writes nothing (a cursor filled in memory
  // and emptied for each line). Every write of records, count or memos
  // clears it.
  bool zapped_clean_ = false;
  uint32_t unsaved_appends_ = 0;  // appends whose count is not in the header yet
  static constexpr uint32_t kCountEvery = 1024;
  // In exclusive use an appended record is written with its first change,
  // in one write with the end-of-file mark; until then it is kept here (its
  // blank form and that mark). Anything else done to the file writes it first.
  uint32_t unwritten_ = 0;
  std::string unwritten_rec_;
  uint32_t waiting_append_ = 0;  // unwritten_ of a shared append (header lock held)
  // Shared by every handle of this file in the process (see change_count).
  std::shared_ptr<ChangeCell> changes_cell_ = std::make_shared<ChangeCell>();
  uint32_t seen_count_ = 0;  // the count as the file last said it
  // A table only we ever read (a session's cursor) keeps its appended
  // records here, tail_first_ up to the count, until the count is saved or
  // the file is needed (see set_private).
  bool keep_private_ = false;
  uint32_t tail_first_ = 0;
  std::string tail_;
  static constexpr size_t kTailBytes = size_t{256} << 10;
  uint32_t pend_first_ = 0, pend_n_ = 0;
  bool pend_appends_ = false;  // the run ends with appended records
  std::string pend_;
  static constexpr size_t kPendBytes = kAppendRunBytes;
  RecordCache rcache_;  // trusted while sole writer, or while reads are held
  char* map_ = nullptr;
  uint64_t map_len_ = 0;
  uint64_t true_size_ = 0, grown_size_ = 0;  // 0: the file is not grown ahead
  bool grow_refused_ = false;  // the file system gives no space ahead
  uint32_t ends_written_ = 0;  // appends written at the end before the file is grown
  static constexpr uint32_t kEndsWritten = 64;
  uint64_t written_from_ = 0;  // appended through the mapping since, pages still in our tables
  static constexpr uint64_t kWrittenWindow = uint64_t{1} << 20;
  static constexpr uint64_t kGrowStep = uint64_t{1} << 20;
  uint64_t touched_ = 0;
  // How far the pages of mapping `entered_map_` were entered since let go.
  const char* entered_map_ = nullptr;
  uint64_t entered_ = 0;
  static constexpr uint64_t kEnterBytes = uint64_t{1} << 18;
  static constexpr uint32_t kRunBytes = 64 << 10;  // of a run in_memory_run gives
  static constexpr uint64_t kKeepBytes = uint64_t{32} << 20;
  // Bytes of records written under a file lock since the file was last
  // told to write behind: a posting's (or any bulk change's) writes go to
  // the disk while it works, so that the sync at its end waits for little.
  // Writes one at a time are left to the system's own pace, and a private
  // file is never synced.
  uint64_t behind_ = 0;
  static constexpr uint64_t kBehindBytes = uint64_t{1} << 19;
  void wrote(uint64_t n) {
    if (file_locked_ && (behind_ += n) >= kBehindBytes && !keep_private_)
      behind_ = 0, file_.write_behind();
  }
  uint32_t mapped_ = 0;  // records 1..mapped_ are in the file and in the mapping
  // The file system shows other processes' writes in a mapping (checked at
  // open); a mapping that could not be made is not tried again until the
  // next end of trust.
  bool map_coherent_ = false, map_refused_ = false;
  // Records read one at a time outside a hold, up to the count that maps
  // the file for them.
  uint32_t fresh_reads_ = 0;
  static constexpr uint32_t kMapAfterReads = 32;
  // Counts read with a system call, up to the number that maps the header
  // for them (see refresh).
  uint32_t count_reads_ = 0;
  static constexpr uint32_t kMapAfterCounts = 4;
  bool held_ = false;
  bool read_once_ = false;  // read_once()
  uint32_t scanned_ = 0;  // the record in_memory gave last
  // A hint (prefetch) came since the last held read: the walk asks memory
  // for its records itself.
  mutable bool hinted_ = false;
  static constexpr uint32_t kScanAhead = 16;
  TableObserver* observer_ = nullptr;
  // A change of several steps: the record as it was, the memos to write.
  bool changing_ = false, change_locked_ = false;
  // The loaded record is as the change began (change_before_ holds it too):
  // the first REPLACE of a change sets its fields in place.
  bool change_untouched_ = false;
  std::string change_before_;
  std::vector<std::pair<int, Value>> change_memos_;
};

}  // namespace qel::store
