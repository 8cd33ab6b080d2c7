// Delivery batches DOS_PART (alias DSP): consumed oldest first by issues and
// sales, refilled newest first by their returns (upd_dsp); the remaining
// quantity of a contract pattern (test_ktk); a lookup in tab_stan (fun_dsp).
//
// Two faults of the older rule are mended: a return refills a batch only up
// to what was issued from it, so no batch holds more than it received; and
// the average cost divides by the quantity the batches covered, not by an
// uncovered remainder.
//
// Locks: upd_dsp runs under the PostingLock (posting_journal.h: the
// warehouse's MG, DSP, OBR and REJ file locks), so postings of the same goods
// never interleave; it is waited for as that header states, and past that
// upd_dsp reports the lock error, sets was_err and gives 0 with nothing
// changed. Inside a DocumentPosting (posting_journal.h) the locks are the
// document's and the batch changes go through its journal; a failed write
// marks it failed. test_ktk reads without a lock.
#pragma once
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// rdz the two-letter kind, ind goods, il signed quantity, k_kt the line's
// contract code (used in contract mode, test_keb). Returns the average
// purchase cost per unit of the quantity taken or put back (4 decimals), 0
// when nothing moved.
double upd_dsp(Context& cx, const std::string& rdz, double ind, double il, const std::string& k_kt);

// Sum over the goods' batches whose kontr_kat matches ktk ("?" any
// character) of the remainder weszlo - zeszlo, a negative one counting 0.
double test_ktk(Context& cx, double ind, const std::string& ktk);

// Second column of the first row 1..max_dsp of tab_stan whose first column is kt, else 0.
double fun_dsp(Context& cx, const std::string& kt);

// Whether a seven-character contract code matches a pattern with "?".
bool contract_matches(const std::string& pattern, const std::string& code);

}  // namespace qel::trade
