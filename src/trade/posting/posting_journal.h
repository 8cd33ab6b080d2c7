// A document posting that is whole or not at all: its locks, taken once per
// document, and its journal.
//
// The lock policy (one for every posting, PostingLock below):
// - What: the whole-file locks of a warehouse's MG, DSP, OBR and REJ (each
//   when open); a posting over two warehouses (a transfer) takes both sets.
// - Order: warehouses by number, lowest first; within one MG, DSP, OBR, REJ.
//   A table whose file lock this session holds already is taken as it is,
//   so a posting inside another one (or inside the caller's own file locks)
//   takes nothing more.
// - Wait: each lock is tried for up to kPostingWaitFactor times the store's
//   lock wait (about 20 s).
// - Refusal: when one does not come, every lock taken is let go, nothing has
//   changed, the lock error 108 ("Niestety nie udało się, spróbuj ponownie za
//   kilka sekund...") is reported, was_err is set and held() is false.
// Routines that post one line (upd_mg, upd_dsp, sprzed_one_el, upd_one)
// take a PostingLock of their own and inside a posting find it held.
//
// Journal: under those locks, before its first change, the posting writes
// the file POSTING.JRN beside the warehouse's stock cards: the document, the
// other warehouse it spans, the record counts of the locked tables, then,
// ahead of each change made through post_replace, post_append, post_delete
// and post_file, the record (or file) and its values before and after, and
// each record any routine appends to a locked table (told by the session's
// on_append before the record is filled; post_append names its record with
// the values it is to hold, or by its bytes where it goes out whole, and
// marks it once it is written, so that a kill
// before it reached the file takes nothing another station appended under
// its number since). A
// posting over two warehouses keeps its one journal in the first's folder
// and a pointer to it (POSTING.JRN holding only that) in the other's.
// commit() marks it done. A posting that ends uncommitted (a failed step,
// fail()) is undone when it ends; one whose process was killed is undone by
// the next posting on either warehouse (from any station), or by
// recover_postings: each changed record still holding what the posting
// wrote gets its values back (stan_dp, which reservations change outside
// postings, by its difference), each deleted record is recalled, each
// record it appended deleted (and none another station appended to the
// same tables after the kill), every rewritten file given its old text back.
// Postings are serialised by the locks, so an unfinished journal found
// under them belongs to a process that died. A journal naming a table that
// does not open (held exclusively by a station still running) is undone
// not at all and kept: every posting on its warehouses is refused, saying
// which file it waits for, until a recovery can open it and undo it whole.
// Every step of an undo can run again, so one cut short is finished by the
// next; a record whose write the kill cut (torn at a page boundary) is put
// back whole. The journal is written with plain writes (a long one through
// a shared mapping of its file), never synced: a killed process's writes
// stay in the page cache.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

inline constexpr int kPostingWaitFactor = 4;

class PostingJournal;

// Another warehouse's posting tables (MG, DSP, OBR, REJ, SER) open beside
// the current warehouse's under aliases of their own, for one posting over
// both. Closed when it goes (swapped back first).
class OtherWarehouse {
 public:
  OtherWarehouse(Context& cx, int mg);
  ~OtherWarehouse();
  OtherWarehouse(const OtherWarehouse&) = delete;
  OtherWarehouse& operator=(const OtherWarehouse&) = delete;

  // False when a table did not open; failed() names its file.
  bool opened() const { return opened_; }
  const std::string& failed() const { return failed_; }
  int number() const { return mg_; }
  // The aliases its tables have now (the current warehouse's once swapped).
  std::vector<std::string> aliases() const;
  // Its tables answer to MG, DSP, OBR, REJ and SER (and mag_akt names it),
  // the current warehouse's to its own names; called again, back as before.
  void swap();
  bool swapped() const { return swapped_; }

 private:
  Context& cx_;
  int mg_;
  std::vector<std::pair<std::string, int>> tables_;  // standard alias, area
  std::string failed_;
  bool opened_ = false;
  bool swapped_ = false;
  Value mag_akt_, mag_pth_;
};

// The posting locks of the current warehouse (and of `others`), by the
// policy above.
class PostingLock {
 public:
  explicit PostingLock(Context& cx, const std::vector<OtherWarehouse*>& others = {});
  ~PostingLock();
  PostingLock(const PostingLock&) = delete;
  PostingLock& operator=(const PostingLock&) = delete;
  bool held() const { return held_; }
  // The aliases under the locks, in the order taken (those held before too).
  const std::vector<std::string>& locked() const { return in_posting_ ? *in_posting_ : locked_; }

 private:
  void release();
  store::Session& s_;
  std::vector<std::string> locked_;
  // Inside a posting holding them: its list, not copied for each line's step.
  const std::vector<std::string>* in_posting_ = nullptr;
  std::vector<int> own_;  // areas whose lock this one took
  bool held_ = false;
};

class DocumentPosting {
 public:
  // `document` names the posting in the journal (kind, warehouse, stamp);
  // `others`: the other warehouses it posts into (open, not swapped).
  DocumentPosting(Context& cx, const std::string& document,
                  const std::vector<OtherWarehouse*>& others = {});
  ~DocumentPosting();
  DocumentPosting(const DocumentPosting&) = delete;
  DocumentPosting& operator=(const DocumentPosting&) = delete;

  bool held() const { return held_; }
  // Its locks are held, on the tables the session had open when it took
  // them (none opened or closed since).
  bool holds_locks() const;
  // The aliases under its locks (PostingLock::locked).
  const std::vector<std::string>& locked() const;
  // Held, and no step has failed so far.
  bool ok() const;
  // A step failed: the posting is undone when it ends.
  void fail();
  // Ends the posting; true when it is posted whole. Failed: undone, false.
  bool commit();
  // The journal the changes of this posting go to (nullptr: none).
  PostingJournal* journal() const;
  // Locks the current record of `alias` (waited for as a record lock is)
  // and keeps it until the posting ends: a record outside the posting locks
  // (an order line) that no other station is to change before the commit
  // or the undo. False: not had, the lock error reported.
  bool hold_record(std::string_view alias);
  // The session's reads held from here to the posting's end (see
  // store::ReadHold): the records it changes in its locked tables wait to
  // go out in runs of neighbours, and the appended records' marks in the
  // journal wait with them. Everything waiting is written, and the marks
  // after it, before the journal is marked committed or the posting is
  // undone. Inside another posting: that one's.
  void hold_reads();

 private:
  void end();
  bool take(const std::string& document, const std::vector<OtherWarehouse*>& others);
  Context& cx_;
  DocumentPosting* outer_ = nullptr;
  std::vector<std::unique_ptr<OtherWarehouse>> recovered_;  // opened only to recover
  std::unique_ptr<PostingLock> locks_;
  std::unique_ptr<PostingJournal> journal_;
  std::vector<std::unique_ptr<RecordLock>> records_;  // held to the end
  bool held_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool reads_held_ = false;
  uint64_t layout_ = 0;  // the session's tables when the locks were taken
};

// The posting running in this context, or nullptr.
DocumentPosting* active_posting(Context& cx);

// The changes of a posting: journaled inside one, plain outside. Each
// failure marks the posting failed. post_append appends under the table's
// file lock (so no record lock stays behind) and fills the record.
bool post_replace(Context& cx, std::string_view alias, const Fields& fields);
// The same with the fields' numbers in the alias's table where the caller
// found them once (-1: found by name).
bool post_replace(Context& cx, std::string_view alias, const Fields& fields,
                  const std::vector<int>& at);
// The same by the fields' numbers alone (each one a field of the table).
// `found`: the area the alias names, when the caller has just found it
// (nullptr: looked up).
bool post_replace_at(Context& cx, std::string_view alias,
                     const std::vector<std::pair<int, Value>>& assign,
                     store::WorkArea* found = nullptr);
bool post_append(Context& cx, std::string_view alias, const Fields& fields);
// The same by the fields' numbers in the alias's table (each one a field of
// it), for a loop that found them once.
// `found`: the area the alias names, when the caller has just found it
// (nullptr: looked up).
bool post_append_at(Context& cx, std::string_view alias,
                    const std::vector<std::pair<int, Value>>& assign,
                    store::WorkArea* found = nullptr);
bool post_delete(Context& cx, std::string_view alias);
// Before a file is written over inside a posting: its text (or its absence)
// is kept, to be put back when the posting is undone. Outside one: nothing.
bool post_file(Context& cx, const std::filesystem::path& file);
// Marks the running posting failed (a step reported failure).
void post_failed(Context& cx);

// Puts right an unfinished posting of the current warehouse under the
// posting locks; false when the locks did not come.
bool recover_postings(Context& cx);

// The same at a station's start: nothing (no lock, no message) when the
// current warehouse has no journal, its stock cards are open exclusively (a
// maintenance option) or a posting runs. False when it did not run, so that
// a later opening tries again.
bool recover_at_start(Context& cx);

}  // namespace qel::trade
