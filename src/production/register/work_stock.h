// The stock side of the work-order register: receipts (PZ) and consumptions
// (RW) posted as stock documents of the current warehouse, and their own
// stock-card update upd_mgw, which keeps the averages to 3 decimals.
//
// Locks: upd_mgw runs under the PostingLock (trade/posting/posting_journal.h)
// and a document's posting holds it once, as a DocumentPosting, from its
// register entry to its purchase header; the register's own lock is let go
// once the entry is appended. The work-order lines change after the posting
// is whole, so an undone posting leaves them as they were.
#pragma once
#include <functional>
#include <string>

#include "platform/core/date.h"
#include "production/register/work_register.h"

namespace qel {
class Context;
}

namespace qel::production {

struct MgwLine {
  std::string rdz;  // "PZ" or "RW"; any other kind only closes the card
  double ind = 0;
  double szt = 0;  // signed quantity
  double cz = 0;   // cost of a receipt, the last fallback
  double cs = 0;   // retail price
};

// The item's card in MG, created when missing, updated and left current;
// false when the posting lock did not come or a write failed.
bool upd_mgw(Context& cx, const MgwLine& line);

// The PZ/RW branch of rej_qorv, entered with the register's lock held; it
// takes the number of warehouse mg's counter inside the posting, so an
// undone posting gives it back. `release` lets the lock go once the entry
// is appended. True when the document is posted; glob_ne, glob_data and
// glob_tm then name it. False: nothing posted.
bool post_work_stock(Context& cx, const RegisterCall& c, int mg, DateTime tm,
                     const std::function<void()>& release);

}  // namespace qel::production
