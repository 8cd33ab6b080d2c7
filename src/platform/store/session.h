// Work areas and aliases: the tables a program has open, one per numbered
// work area, each under an alias, with a record pointer, an order and a
// filter. One area is current; commands without an alias act on it.
//
// Visibility: with `deleted_hidden` (SET DELETED ON, the system's setting)
// records marked deleted are skipped by every move and count; a filter
// likewise. GO n goes to record n regardless, as the platform does.
// At EOF the record number is count + 1 and fields read as blank values.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/index_set.h"
#include "platform/store/name_cache.h"
#include "platform/store/order.h"
#include "platform/store/table.h"

namespace qel::store {

// A filter that needs only a record's bytes (see WorkArea::byte_filter).
class RecordTest {
 public:
  explicit RecordTest(const Table& t) : table(&t) {}
  virtual ~RecordTest() = default;
  // `rec`: a whole raw record of `table`; `exact`: SET EXACT.
  virtual bool test(const char* rec, bool exact) const = 0;
  const Table* table;
  // When `reject_at` >= 0, a record whose byte there is not `reject_unless`
  // fails the test: most records of a scan are told apart by one byte.
  int reject_at = -1;
  char reject_unless = 0;
};

struct WorkArea {
  int number = 0;
  uint64_t opening = 0;  // tells this table's opening from a later one in the same area
  std::string alias;     // upper case
  std::unique_ptr<Table> table;
  std::unique_ptr<IndexSet> indexes;  // the structural index; null when the table has none
  std::unique_ptr<RecordOrder> physical;
  std::unique_ptr<RecordOrder> order;  // null: physical order
  bool bof = false;
  bool eof = true;
  bool found = false;
  std::function<bool()> filter;  // evaluated with this area's record loaded
  std::string filter_text;
  // The filter as a test of the record's bytes, when that is all it reads:
  // moves forward pass over hidden records held in memory without loading them.
  std::shared_ptr<const RecordTest> byte_filter;
  bool temporary = false;  // a cursor: files removed when closed
  // A record locked for a change in progress, ours to let go.
  uint32_t change_lock = 0;
  // The outer hold of reads this area has joined (0: none; Session::join).
  uint64_t held_in = 0;
  // The outer hold under which the table's count was read as 0, and the
  // table's change count then: while both stay, its seeks find nothing
  // without reading the count again.
  uint64_t empty_in = 0, empty_changes = 0;
  RecordOrder& sequence() { return order ? *order : *physical; }
  // The controlling tag (null in physical order).
  TagOrder* tag_order() {
    return order && order->is_tag() ? static_cast<TagOrder*>(order.get()) : nullptr;
  }
};

struct UseOptions {
  std::string alias;  // "" = derived from the file name
  OpenMode mode = OpenMode::Shared;
  bool again = false;  // a second handle of a table already open
  int area = 0;        // 0 = the current area; -1 = the lowest free area (IN 0)
  bool check_header = true;
  // Single-tag index files (.IDX) of a free table; the first controls the order.
  std::vector<std::filesystem::path> idx_files;
};

class Session {
 public:
  static constexpr int kMaxAreas = 32767;

  explicit Session(Context& cx);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Context& context() { return cx_; }
  ErrorSink& errors() { return cx_.errors(); }

  // --- settings of the environment
  bool deleted_hidden = true;  // SET DELETED ON
  bool exact = false;          // SET EXACT
  bool near = false;           // SET NEAR
  int decimals = 2;            // SET DECIMALS TO (0..18)

  // --- work areas
  int current() const { return current_; }
  bool select(int area);  // 0 selects the lowest free area
  bool select(std::string_view alias);
  int area_of(std::string_view alias) const;  // 0 when not open
  int lowest_free() const;
  WorkArea* area(int n);                   // null when nothing is open there
  WorkArea* area(std::string_view alias);  // "" = current
  WorkArea* cur() { return area(current_); }
  // The area `wa` was when still open as then, after a call out (the error
  // hook, an expression) that may have closed it; null otherwise.
  WorkArea* still_open(int number, uint64_t opening);
  std::vector<int> used_areas() const;
  // Changes whenever a table is opened or closed in any area (unique in the
  // process): what a name found in an area stands for holds while it stays.
  uint64_t layout() const { return layout_; }
  // Reads of every open area held until the outermost hold ends (see
  // ReadHold below): each index file checked once under a shared lock kept
  // meanwhile, records read again served from the copies read; nestable.
  // An area joins the hold when the hold first reads through it (join());
  // only the areas joined are let go at its end.
  void hold_reads(bool on);
  // The outermost hold in force reads what it shows once (a screenful
  // painted): the tables it joins keep no copies (Table::read_once).
  void hold_reads_once();
  // Joins `wa` to the hold in force, if any and not yet; the session's own
  // reads do so themselves, a caller reading through the area's table or
  // orders directly may call it first.
  void join(WorkArea& wa) {
    if (wa.held_in != hold_now_) join_hold(wa);
  }
  // While covered (nestable), every change this session makes is in a
  // journal of the caller's that undoes them all if the process dies before
  // it is marked done (a posting): the changed records of every held table
  // may then wait together, in no order between tables, where otherwise a
  // change of one table first writes what waits in any other. The caller
  // writes them out (Table::write_out) before its mark and before an undo;
  // what still waits as the cover ends goes out then.
  void cover_changes(bool on);
  bool changes_covered() const { return covered_ > 0; }

  // --- opening and closing
  // Opens `file` (a .dbf path; the extension may be left out) into the area of
  // `opts`, closing what was open there. Fails with 24 when the alias is open
  // elsewhere, 3/1705 when the table is in use exclusively, 1 when missing.
  bool use(const std::filesystem::path& file, const UseOptions& opts = {});
  // Creates a table (CREATE TABLE) and leaves it open in the current area.
  bool create(const std::filesystem::path& file, const Structure& fields, const std::string& alias,
              const CreateOptions& copts = {});
  // A cursor: a temporary table of the same engine that vanishes when closed.
  bool create_cursor(const std::string& alias, const Structure& fields);
  void close(int area);
  void close_all();

  // --- record pointer of an area ("" = current)
  bool go_top(std::string_view alias = {});
  bool go_bottom(std::string_view alias = {});
  bool go(uint32_t recno, std::string_view alias = {});
  bool skip(int64_t n = 1, std::string_view alias = {});
  // The same moves on an area the caller holds already: no lookup by name.
  bool go(WorkArea& wa, uint32_t recno);
  bool skip(WorkArea& wa, int64_t n = 1);
  bool eof(std::string_view alias = {});
  bool bof(std::string_view alias = {});
  uint32_t recno(std::string_view alias = {});
  uint32_t reccount(std::string_view alias = {});  // deleted records included
  bool deleted(std::string_view alias = {});
  // Re-reads the current record (other stations' changes).
  bool refresh_record(std::string_view alias = {});
  bool refresh_record(WorkArea& wa);

  // --- fields of the current record
  std::optional<Value> field(std::string_view alias, std::string_view name);
  // REPLACE, DELETE and RECALL take the record lock by themselves when the
  // caller holds none (see begin_change).
  bool replace(std::string_view alias, const std::vector<std::pair<std::string, Value>>& values);
  // The same by field numbers, for loops that found their fields once.
  bool replace_at(WorkArea& wa, const std::vector<std::pair<int, Value>>& assign);
  bool append_blank(std::string_view alias = {});
  // Told of each record append_blank added (its area, its number), before
  // the caller fills it; false fails the append (the blank record stays).
  // Told of a record append_with hands over whole before it is made.
  std::function<bool(WorkArea&, uint32_t)> on_append;
  // APPEND BLANK and a REPLACE of `assign` (field numbers) as one change:
  // the record goes out once with its values (and then the count), each tag
  // gets its key once. On a failed REPLACE the blank record stays, as the
  // two commands leave it. Where the record's number is known before the
  // append (no watcher, or this handle writes the file alone) and every
  // value fits, the record is made whole first; on_append false then
  // appends nothing.
  bool append_with(WorkArea& wa, const std::vector<std::pair<int, Value>>& assign);
  bool delete_record(std::string_view alias = {});
  bool recall(std::string_view alias = {});
  bool pack(std::string_view alias = {});
  bool zap(std::string_view alias = {});
  bool flush();
  // FLUSH of the areas `which` accepts only; their files synced together.
  bool flush(const std::function<bool(const WorkArea&)>& which);

  // --- locks
  // RLOCK()/FLOCK(): one attempt on the current record / the whole table;
  // false without an error when another station holds it.
  bool rlock(std::string_view alias = {});
  bool flock(std::string_view alias = {});
  // The waiting forms, for procedures that must have the lock: retried
  // quietly with short pauses for up to `wait_ms` (-1: lock_wait_ms); when
  // that passes, error 109 / 108 is reported once and false returned. At
  // EOF: false, no error.
  static constexpr int kLockWaitMs = 5000;
  int lock_wait_ms = kLockWaitMs;
  bool rlock_wait(std::string_view alias = {}, int wait_ms = -1);
  bool flock_wait(std::string_view alias = {}, int wait_ms = -1);
  void unlock(std::string_view alias = {});
  // The lock a command takes by itself on the area's current record: waits
  // for another station like rlock_wait (109 once the bound passes), then
  // starts the table's change (Table::begin_change), so the record is read
  // again under the lock before anything is computed from it. end_change()
  // writes the record once (or drops the change) and lets go of a lock
  // taken here; a lock the caller held stays. In shared use with tags the
  // change is in the table's journal until its keys are in (an append too,
  // see IndexSet::record_appending), and the next opening puts right the
  // keys of a record whose writer died in between.
  bool begin_change(WorkArea& wa);
  bool end_change(WorkArea& wa, bool commit);

  // --- orders and seeks
  // Order n (the n-th tag in creation order; 0 = physical order), or by tag name.
  // The record stays where it is. Fails with 1683 for a tag that is not there.
  bool set_order(WorkArea& wa, int number);
  bool set_order(WorkArea& wa, std::string_view tag);
  int order_number(WorkArea& wa);  // 0 in physical order
  // SEEK: the first visible record whose key in the controlling order starts
  // with `key` (numbers, dates: equal). Not found: EOF, or with SET NEAR the
  // next greater key. Sets FOUND() and gives it. Without an order: error 26.
  bool seek(WorkArea& wa, const Value& key);
  // INDEX ON … TAG …, DELETE TAG, REINDEX on the area's table.
  bool index_on(WorkArea& wa, const std::string& tag, const std::string& key_expr,
                const std::string& for_expr = {}, bool descending = false);
  bool delete_tag(WorkArea& wa, const std::string& tag);  // "" = all
  // INDEX ON … TO file.idx [FOR …]: the new file controls the order.
  bool index_to(WorkArea& wa, const std::filesystem::path& idx, const std::string& key_expr,
                const std::string& for_expr = {}, bool descending = false);
  bool reindex(WorkArea& wa);

  void set_order(WorkArea& wa, std::unique_ptr<RecordOrder> order);
  // `bytes`, when given, tests the same as `pred` (see WorkArea::byte_filter).
  void set_filter(WorkArea& wa, std::function<bool()> pred, std::string text,
                  std::shared_ptr<const RecordTest> bytes = {});

  // Visits every visible record of an area from the top in its order, with
  // the record loaded; stops when `fn` returns false. Restores nothing.
  void scan(WorkArea& wa, const std::function<bool()>& fn);
  // Is the loaded record visible (not hidden as deleted, passes the filter)?
  bool visible(WorkArea& wa);

  // The alias a file name gives when none is named (file name without extension).
  static std::string default_alias(const std::filesystem::path& file);
  // Finds a table file by name regardless of letter case, adding .dbf when missing.
  std::filesystem::path resolve_table_path(const std::filesystem::path& file) const;

 private:
  bool exclusive_for(WorkArea& wa, const std::string& statement);
  void recover_changes(WorkArea& wa);
  void repair_keys(WorkArea& wa, uint32_t recno, std::string_view before, std::string_view after);
  WorkArea* need(std::string_view alias);
  enum class Step { Found, None, Failed };
  Step position(WorkArea& wa, uint32_t recno, bool forward);
  uint32_t pass_hidden(WorkArea& wa, uint32_t recno);
  bool lost(int number, uint64_t opening);
  bool skip_in(WorkArea* wa, int64_t n);
  // The area's table was found empty under the hold in force, and nothing
  // of ours changed it since.
  bool empty_meanwhile(WorkArea& wa);
  // GO TOP (`top`) or GO BOTTOM.
  bool go_end(std::string_view alias, bool top);
  void set_eof(WorkArea& wa);
  void join_hold(WorkArea& wa);
  // A new index set of `wa` follows the session's holds.
  void made_indexes(WorkArea& wa);

  Context& cx_;
  std::map<int, std::unique_ptr<WorkArea>> areas_;
  int current_ = 1;
  int read_holds_ = 0;
  int covered_ = 0;
  uint64_t hold_now_ = 0;  // the outer hold in force (0: none)
  uint64_t once_hold_ = 0;  // the outer hold that reads once (0: none)
  uint64_t holds_ = 0;     // outer holds so far
  std::vector<WorkArea*> joined_;  // the areas the hold in force has joined
  // Failures met under a hold reach the handler after it, with no lock kept.
  std::optional<ErrorSink::Hold> held_errors_;
  // An area as found by alias or number, good while the layout stays.
  struct Found {
    uint64_t layout = 0;
    WorkArea* wa = nullptr;
  };
  WorkArea* named(std::string_view alias) const;
  mutable Found last_named_;                 // the area named last
  mutable std::array<Found, 64> named_;      // the area each alias was found in
  mutable std::array<Found, 16> numbered_;   // by number, for code that keeps numbers
  struct Missing {
    uint64_t layout = 0;  // the layout it was found missing in
    std::string alias;
  };
  static constexpr int kMissingSlots = 16;
  mutable std::array<Missing, kMissingSlots> missing_;
  uint64_t openings_ = 0;
  uint64_t closings_ = 0;  // areas closed or replaced so far
  uint64_t layout_;
};

// Attaches a new session to the context (cx.session).
Session& attach_session(Context& cx);

// A screenful read from several tables at once: their indexes are checked
// once and cannot change under it; writes from other stations wait for it.
// Keep it short, and around reads only.
class ReadHold {
 public:
  explicit ReadHold(Session& s) : s_(s) { s_.hold_reads(true); }
  ~ReadHold() { s_.hold_reads(false); }
  ReadHold(const ReadHold&) = delete;
  ReadHold& operator=(const ReadHold&) = delete;

 private:
  Session& s_;
};

}  // namespace qel::store
