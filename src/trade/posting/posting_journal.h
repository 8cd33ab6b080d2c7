// A document posting that is whole or not at all: its locks, taken once per
// document, and its journal.
//
// Locks: a DocumentPosting takes the whole-file locks of the current
// warehouse's MG, DSP, OBR and REJ (each when open), always in that order,
// trying each for up to kPostingWaitFactor times the store's lock wait. When
// one does not come, every lock taken is let go, nothing has changed, the
// lock error (108: "Niestety nie udało się, spróbuj ponownie za kilka
// sekund...") is reported, was_err is set and held() is false. A posting
// inside another one joins it and takes nothing.
// Routines that post one line (upd_mg, upd_dsp, sprzed_one_el, upd_one)
// called inside a posting find its locks held and take none of their own.
//
// Journal: under those locks, before its first change, the posting writes
// the file POSTING.JRN beside the warehouse's stock cards: the document, the
// record counts of the locked tables (so what any routine appends to them
// inside the posting is known), then, ahead of each change made through
// post_replace, post_append and post_delete, the record and its values
// before and after. commit() marks it done. A posting that ends uncommitted
// (a failed step, fail()) is undone when it ends; one whose process was
// killed is undone by the next posting on that warehouse (from any
// station), or by recover_postings: each changed record still holding what
// the posting wrote gets its values back (stan_dp, which reservations change
// outside postings, by its difference), each deleted record is recalled,
// every appended record deleted. Postings are serialised by the locks, so an
// unfinished journal found under them belongs to a process that died.
// The journal is written with plain writes, never synced: a killed
// process's writes stay in the page cache.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "trade/trade_env.h"

namespace qel::trade {

inline constexpr int kPostingWaitFactor = 4;

class PostingJournal;
class PostingLocks;

class DocumentPosting {
 public:
  // `document` names the posting in the journal (kind, warehouse, stamp).
  DocumentPosting(Context& cx, const std::string& document);
  ~DocumentPosting();
  DocumentPosting(const DocumentPosting&) = delete;
  DocumentPosting& operator=(const DocumentPosting&) = delete;

  bool held() const { return held_; }
  // Held, and no step has failed so far.
  bool ok() const;
  // A step failed: the posting is undone when it ends.
  void fail();
  // Ends the posting; true when it is posted whole. Failed: undone, false.
  bool commit();
  // The journal the changes of this posting go to (nullptr: none).
  PostingJournal* journal() const;

 private:
  void end();
  Context& cx_;
  DocumentPosting* outer_ = nullptr;
  std::unique_ptr<PostingLocks> locks_;
  std::unique_ptr<PostingJournal> journal_;
  bool held_ = false;
  bool done_ = false;
  bool failed_ = false;
};

// The posting running in this context, or nullptr.
DocumentPosting* active_posting(Context& cx);

// The changes of a posting: journaled inside one, plain outside. Each
// failure marks the posting failed. post_append appends under the table's
// file lock (so no record lock stays behind) and fills the record.
bool post_replace(Context& cx, std::string_view alias, const Fields& fields);
bool post_append(Context& cx, std::string_view alias, const Fields& fields);
bool post_delete(Context& cx, std::string_view alias);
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
