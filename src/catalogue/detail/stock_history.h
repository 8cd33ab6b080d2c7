// The stock-history check hist_kor without its window: the product's
// turnover lines of the current year in TRK, the opening figures stored by
// the month and year closings beside those the history gives, and the
// recomputation of the stock from the beginning of the history or from the
// year- or month-opening stock, shown only or written back.
//
// Writing back runs under the trade engine's posting lock, so that no
// posting of the product interleaves with the rewrite; averages are kept
// at 4 decimals as posting keeps them, and issues leave the last delivery
// price `cenad` alone.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kHistoryLines = "TRK";

enum class HistoryStart { None = 0, Beginning = 1, Year = 2, Month = 3 };

// The receipts, issues and rounding lines by kind; any other kind counts nothing.
enum class LineKind { Receipt, Issue, Rounding, Other };
LineKind line_kind(const std::string& rodzaj);

struct StockHistory {
  double ind = 0;
  int month = 0, year = 0;                                          // of the system date
  double stan_pr = 0, stan_pr_wz = 0, stan_pm = 0, stan_pm_wz = 0;  // as the closings stored them
  double stan = 0;                                                  // on the card now
  double avg_cost = 0;  // stock value / stock, else the card's cenaz
  double year_by_history = 0, month_by_history = 0;
  bool beginning_allowed = false;  // the oldest line is a receipt
  double stan_new = 0;             // the last recomputation's stock
};

// The opening: figures from the card of CN's product in MG, TRK made from
// its lines (in record-number order, on its first row).
bool open_stock_history(Context& cx, StockHistory& h);

// A start chosen: every stan_new back to 0.
void clear_recomputed(Context& cx);

// The recomputation; `save` writes it back. False when the save could not
// have the posting lock (nothing written).
bool recompute_history(Context& cx, StockHistory& h, HistoryStart start, bool save);

// "Jest: MIESIĄC rok, poprzedni: MIESIĄC rok".
std::string history_months(int month, int year);
// "Weryfikacja historii towaru: " + name + " " + producer code + " (" + index + ")".
std::string history_caption(Context& cx);

// Whether the user may write the history back: rights A, D and O.
bool may_rewrite_history(Context& cx);

}  // namespace qel::catalogue
