// The month closing of the current warehouse: one pass over its stock cards
// (history shifted, counters cleared, the value left on zero-stock cards
// written off as one ZC document, the start-of-period stock taken) and the
// new active month saved in MAG_nn\MIESIAC.MEM.
//
// Locks: the whole pass runs under the PostingLock of the warehouse, so no
// posting changes a card between its reading and its writing; each card is
// written once and everything is forced to disk once at the end. Under the
// lock the active month is read again from the warehouse's file: when
// another station has closed it meanwhile, nothing is done.
#pragma once
#include <functional>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct ClosingDates {
  Date closing;  // the date of the ZC document: the last day of the closed month
  int year = 0;  // the new active year
};

// For new month m on `today`. A closing made later than the month after the
// closed one closes the active month (active_month/active_year): its last
// day dates the document and the year follows it.
ClosingDates closing_dates(int m, Date today, int active_month, int active_year);

// The caption of the start button for new month m.
std::string start_caption(int m);
// "LUTY 2024": the new month's name and the year the closing will use.
std::string new_month_label(Context& cx, int m);

struct ClosingResult {
  bool done = false;
  double zc_number = 0;  // taken whether or not a document results
  bool zc_written = false;
  double cost = 0, cost_2 = 0, retail = 0;
  int lines = 0, cards = 0;
};

// Steps of the closing after the user's confirmation; `progress` hears how
// many cards are left.
ClosingResult close_month(Context& cx, int m, const std::function<void(int)>& progress = {});

// The start button: the month checked, the question asked, then the closing.
ClosingResult start_closing(Context& cx, int m, const std::function<void(int)>& progress = {});

// The active month of warehouse mg as its MIESIAC.MEM holds it (0, 0 when none).
std::pair<int, int> saved_month(Context& cx, int mg);

}  // namespace qel::archive::exports
