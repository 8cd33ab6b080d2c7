// The index tags of one open table kept in step with its records: the
// structural compound index (<table>.CDX, opened with the table when the
// table's flag says it has one). Each tag's key and FOR expressions are the
// text stored in the file, evaluated by the store's evaluator over every
// record that changes, so tables whose index another program made stay
// right too. Tags count from 1 in creation order (order number n = n-th tag).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/context.h"
#include "platform/expr/expression.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/cdx/idx_file.h"
#include "platform/store/change_journal.h"
#include "platform/store/direct_key.h"
#include "platform/store/order.h"
#include "platform/store/record_env.h"
#include "platform/store/table.h"

namespace qel::store {

class DbfTable;

class Session;
struct WorkArea;

struct TagBinding {
  std::string name;  // upper case
  cdx::Tag* tag = nullptr;
  std::optional<expr::Expression> key;
  std::optional<expr::Expression> filter;
  std::optional<DirectKey> direct;  // the key from the record's bytes, where it can be
  cdx::KeyKind kind = cdx::KeyKind::Character;
  int key_len = 0;
  bool descending = false;
  // Byte ranges of the record the key and FOR clause read; a change outside
  // them leaves the entry as it is. Empty with `all_bytes`: any change counts.
  std::vector<std::pair<size_t, size_t>> ranges;
  bool all_bytes = true;
};

// The order in which `count` keys of `len` bytes waiting in a run go into an
// ascending tag: positions in the run, by key bytes, equal keys by position.
void sort_run(const unsigned char* keys, size_t len, size_t count, std::vector<uint32_t>& out);

class IndexSet : public TableObserver {
 public:
  IndexSet(Context& cx, Table& t, std::string alias);
  ~IndexSet() override;

  // Opens <table>.cdx beside the table; a table flagged as indexed whose file
  // is missing reports 1707. A file an exclusive writer left with changes it
  // never wrote has its tags built again first (with the table locked when
  // it is shared); when that cannot be done, 2091 names the index.
  bool open_structural();
  bool has_file() const { return file_ != nullptr || !idx_.empty(); }
  // Single-tag .IDX files of a free table; they count before the structural
  // tags, in the order they were opened.
  bool open_idx(const std::filesystem::path& idx);
  // INDEX ON key TO file.idx [FOR cond]: builds the file and adds it to the list.
  bool create_idx(const std::filesystem::path& idx, const std::string& key_expr,
                  const std::string& for_expr, bool descending = false);

  int count() const { return static_cast<int>(tags_.size()); }
  TagBinding* tag(int n);  // 1-based; null outside 1..count
  TagBinding* find(std::string_view name);
  // Tag n as tag() gives it for reading that tag alone: only its own waiting
  // keys are entered, the other tags' runs keep growing. Inline: asked at
  // every step of a walk, where mostly nothing waits.
  TagBinding* tag_to_read(int n) {
    if (n < 1 || static_cast<size_t>(n) > tags_.size()) return nullptr;
    if (hold_area_) join_hold();
    if (pending_recno_ != 0 || run_bytes_ != 0) enter_waiting(static_cast<size_t>(n - 1));
    return &tags_[static_cast<size_t>(n - 1)];
  }
  int number_of(std::string_view name) const;  // 0 when there is none

  // INDEX ON key TAG name [FOR cond] [DESCENDING]: builds the tag from every
  // record (sorted once, written in one pass). Needs exclusive use (1705).
  bool create_tag(const std::string& name, const std::string& key_expr, const std::string& for_expr,
                  bool descending = false, bool unique = false);
  // INDEX ON for several tags at once (name, key, FOR, DESCENDING, UNIQUE of
  // each spec): one read of the table gives every key, the sorts run side by
  // side. With `check`, each tag is then read back against the keys it was
  // built from, as verify() would. `made` counts the leading tags built (and
  // checked); false when one failed. `told(i)` hears which tag is taken up
  // next, before its key is tried and before it is written.
  bool create_tags(const std::vector<cdx::TagSpec>& tags, size_t& made, bool check = false,
                   const std::function<void(size_t)>& told = {});
  bool drop_tag(std::string_view name);
  bool drop_all();
  // Builds every tag anew from the records (REINDEX; after PACK and ZAP).
  bool reindex();
  // While on, a table emptied (ZAP) empties each tag where it is instead of
  // laying the index file out again: for a session's own cursor, refilled
  // often and seen by nobody else.
  void empty_in_place(bool on) { empty_in_place_ = on; }
  // Every tag (or the one named) holds exactly one entry for each record its
  // FOR clause takes, under that record's key, and nothing else; false
  // otherwise (damage met on the way is reported as usual). Reads the whole
  // table once for all of them.
  bool verify(std::string_view only = {});

  // The key of a raw record for a tag; nullopt when the FOR clause leaves it out
  // or the key cannot be computed (reported).
  std::optional<std::string> key_of(TagBinding& b, std::string_view raw, uint32_t recno);
  // The key bytes to seek for a value: text is cut to the key length but not
  // filled, so that a shorter text seeks by prefix.
  std::string seek_key(const TagBinding& b, const Value& v) const;

  // In exclusive use the keys of an appended record wait until another
  // record is appended (so that REPLACEs after APPEND BLANK leave each tag
  // its final key once), and then wait in runs per tag, entered sorted when
  // anything changes the tags through this set or reads the tag they wait
  // for, at flush and close, or when the runs grow past kRunBytes. In shared use they wait only
  // while the lock the append took is held: the REPLACE that follows enters its keys alone, and
  // anything else through this set, or the lock going, enters the blank ones. Meanwhile the append
  // stays in the journal.
  void record_changed(uint32_t recno, std::string_view before, std::string_view after) override;
  // In shared use an append is in the journal from before its record is
  // written until its keys are in, as a change is (Session::end_change).
  void record_appending(uint32_t recno, std::string_view raw) override;
  // In shared use the index lock is taken before a record whose keys change
  // goes out (or an append, or while an append's keys wait), and kept until
  // its keys are in: when it cannot be had, the record is not written and
  // an append's waiting keys and journal entry go with it.
  bool keys_ready(uint32_t recno, std::string_view before, std::string_view after) override;
  void keys_in(bool written) override;
  void table_rewritten() override;
  // The journal of this handle's changes in flight (change_journal.h); null
  // unless the table is shared and has tags.
  ChangeJournal* journal();
  // Whether a change of a record from `before` to `after` may change an entry.
  bool keys_change(std::string_view before, std::string_view after) const;
  // Under the table's whole-table lock the index files trust their caches.
  void file_lock_changed(bool held) override;
  void lock_leaving(uint32_t recno) override;
  // Bulk work under this handle's whole-table lock (SliceHold): meanwhile
  // the structural index writes its pages once, when the hold or the lock
  // ends (or a journal list fills), with every change listed in the change
  // journal. Other stations see them all when the lock goes.
  void hold_writes(bool on);
  // Told before record `recno` is changed, so that the journal, which
  // holds one change, never tells of it while an append's keys still wait.
  void changing(uint32_t recno);
  // Holds the index files' reads under one shared lock (see cdx/node_store.h).
  void hold_reads(bool on);
  // The set of `wa` in `s`: a read of a tag joins the area to the session's
  // hold of reads in force (Session::join), however the read came.
  void follow_holds(Session& s, WorkArea& wa) {
    hold_session_ = &s;
    hold_area_ = &wa;
  }

  bool flush();

 private:
  bool bind(TagBinding& b, cdx::Tag* tag, const cdx::TagInfo& info);
  bool probe(const std::string& key_expr, const std::string& for_expr, TagBinding& b,
             cdx::TagSpec& spec);
  void find_ranges(TagBinding& b) const;
  static bool touches(const TagBinding& b, std::string_view before, std::string_view after);
  // !keys_change(), taken from keys_ready() where it looked at this change already.
  bool no_tag_touched(uint32_t recno, std::string_view before, std::string_view after);
  bool bind_all();
  std::string blank_record() const;
  bool gather(TagBinding& b, cdx::KeyList& keys);
  bool gather_all(const std::vector<TagBinding*>& bs, std::vector<cdx::KeyList>& lists);
  std::optional<std::string> compute_key(TagBinding& b, std::string_view raw, uint32_t recno);
  // compute_key() into `out`, reusing its buffer.
  void compute_key_into(TagBinding& b, std::string_view raw, uint32_t recno,
                        std::optional<std::string>& out);
  void apply_change(uint32_t recno, std::string_view before, std::string_view after);
  // Enters the keys of an append still waiting and the runs (record_changed).
  void settle();
  // Moves the waiting append's keys into the runs (or the tags).
  void settle_record();
  void add_to_run(size_t tag, const std::string& key, uint32_t recno);
  void enter_runs();
  void enter_run(size_t tag);
  std::filesystem::path cdx_path() const;
  // The structural index file, made (empty) when the table has none yet.
  bool ensure_file();
  void pass_lock_state();
  // Writes what the structural index held back and closes the list.
  void write_held_back();
  void hold_back();
  void check_list();
  bool rebuild_unwritten(const std::filesystem::path& p, const cdx::IndexOptions& o);
  bool verify_tag(TagBinding& b);
  bool verify_tags(const std::vector<TagBinding*>& bs);
  bool check_built(TagBinding& b, const cdx::KeyList& keys);
  bool damaged(const std::filesystem::path& p, const char* statement);
  void join_hold();
  // What waits for tag `t` (0-based) to be read: the append's keys, the tag's run.
  void enter_waiting(size_t t);

  // Appends of the table waiting in a run go out before index pages that
  // may hold their keys: a key never reaches the disk before its record.
  void records_first();

  Context& cx_;
  Table& t_;
  DbfTable* dbf_;  // t_, where it keeps changed records for one write
  RecordEnv env_;
  std::unique_ptr<cdx::CdxFile> file_;
  std::vector<std::unique_ptr<cdx::IdxFile>> idx_;
  std::vector<TagBinding> tags_;  // the .IDX files' tags first, then the structural ones
  // Keys of the record changed last, so that the next change of the same
  // record (REPLACE after APPEND BLANK) need not compute its old keys again.
  uint32_t last_recno_ = 0;
  std::string last_raw_;
  std::vector<std::optional<std::string>> last_keys_;
  std::vector<std::optional<std::string>> spare_keys_;  // buffers of the next record's keys
  std::string key_bytes_;                               // scratch of the direct keys
  // An appended record whose keys are not in the tags yet (0: none).
  uint32_t pending_recno_ = 0;
  std::string pending_raw_;
  // Keys of appended records waiting per tag, in append order.
  struct Run {
    std::string keys;  // key_len bytes each
    std::vector<uint32_t> recs;
  };
  std::vector<Run> runs_;
  size_t run_bytes_ = 0;
  // Buffers of enter_run, kept so that a run of one key allocates nothing.
  std::vector<uint32_t> run_order_, run_recs_;
  std::string run_keys_;
  static constexpr size_t kRunBytes = size_t{4} << 20;
  bool table_locked_ = false;
  std::unique_ptr<ChangeJournal> journal_;
  bool appending_ = false;    // an append marked in the journal
  bool writes_held_ = false;  // asked for by hold_writes
  bool empty_in_place_ = false;
  bool empty_tags();
  bool held_back_ = false;  // the structural index holds its writes back
  // A change keys_ready() found outside every tag, until record_changed()
  // hears of it: the record's number and the bytes before and after.
  struct Untouched {
    uint32_t recno = 0;
    const char* before = nullptr;
    const char* after = nullptr;
  };
  Untouched untouched_;
  // The index lock keys_ready() took for the record being written.
  std::optional<cdx::CdxFile::Batch> ahead_;
  std::vector<std::unique_ptr<cdx::IdxFile::Batch>> ahead_idx_;
  Session* hold_session_ = nullptr;
  WorkArea* hold_area_ = nullptr;
};

// A work area's sequence along one tag.
class TagOrder : public RecordOrder {
 public:
  TagOrder(IndexSet& set, Table& t, int number);
  uint32_t first() override;
  uint32_t last() override;
  uint32_t next(uint32_t recno) override;
  uint32_t prev(uint32_t recno) override;
  std::string name() const override;
  int number() const { return number_; }
  TagBinding* binding() { return set_.tag_to_read(number_); }
  // First record whose key starts with `key` (or, when `near`, the first
  // greater one): the cursor is left there; 0 when there is none.
  uint32_t seek(std::string_view key, bool& exact_hit);
  // After a seek, the next record with the same key prefix (0 when none).
  uint32_t next_with_prefix(std::string_view key);

 private:
  bool reposition(uint32_t recno, bool& exact);
  // A cursor on the tag as it is bound now (tags are bound anew after REINDEX).
  cdx::Cursor& fresh_cursor(TagBinding& b);
  IndexSet& set_;
  Table& t_;
  int number_;
  std::optional<cdx::Cursor> cur_;
  cdx::Tag* cur_tag_ = nullptr;
};

}  // namespace qel::store
