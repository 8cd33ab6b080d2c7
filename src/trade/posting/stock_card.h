// Stock-card posting (upd_mg): one document line onto the MAGAZYN card (alias
// MG) of its goods in the current warehouse, at moving average cost.
//
// Locks: the stock-card table's file lock is held from finding the card to
// the last replace, so lines of the same goods never interleave and two
// stations never create the same card. A caller that posts several steps of
// one line (sprzed_one_el) takes a PostingLock around all of them and the
// steps inside it take no lock of their own. The lock is waited for up to
// about 5 s; past that the posting stops with the lock error reported.
// A document's posting takes its locks once, for the whole document, as a
// DocumentPosting (posting_journal.h): the PostingLocks inside it find them
// held, and the card's changes go through its journal.
#pragma once
#include <optional>
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// The whole-file locks of MG and then DSP (each when open) for one posting,
// waited for as every engine lock is; a posting lock inside another (or
// inside the caller's own file locks) takes nothing more. held() false: a
// lock could not be had, the error is reported, was_err is set and nothing
// is held.
class PostingLock {
 public:
  explicit PostingLock(Context& cx);
  PostingLock(const PostingLock&) = delete;
  PostingLock& operator=(const PostingLock&) = delete;
  bool held() const { return held_; }

 private:
  std::optional<FileLock> mg_, dsp_;  // DSP let go first
  bool held_ = true;
};

struct MgLine {
  std::string rdz;  // kind: "PZ.", "MM-", "FV" ...
  double ind = 0;
  double szt = 0;        // signed quantity
  double cz = 0;         // purchase cost given by the line
  double cr = 0;         // net sale price
  double cs = 0;         // retail price
  double ct = 0;         // currency price (not used)
  std::string wl;        // currency (not used)
  std::string kr = "F";  // posting mode
};

// Posts the line; hands back cen_zak, cen_zak2 and old_cenaz. Refuses
// nothing; false when the posting lock could not be had (nothing changed)
// or a write of the card failed (inside a DocumentPosting, which is then
// marked failed and undone). Its writes go through the posting's journal.
bool upd_mg(Context& cx, const MgLine& line);

// The average cost of a card's stock: |stan_wz / stan| to 4 decimals, else
// `cenaz` when not 0, else `fallback`.
double card_average(double stan, double stan_wz, double cenaz, double fallback);

}  // namespace qel::trade
