// The turnover analysis anal_ind without its window: one product's turnover
// in the current warehouse (its period, purchases, sales and other issues
// with their 30-day averages, stock and limits, open orders), the same
// summed over the products it is the substitute of, and the search-log
// counts of its producer code. It writes nothing.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

// The turnover groups by the kind of a line: sales (kinds from "F", "DS"),
// other issues ("RW", "DW", "KM"), purchases ("PZ", incoming "MM").
enum class TurnoverGroup { Purchase, Sale, Issue, None };
TurnoverGroup turnover_group(const std::string& rodzaj, double ilosc);

struct Turnover {
  Date first, last;
  int days = 0;
  double zakupy = 0, sprzedaz = 0, rozchody = 0;
  double stan = 0, stan_dp = 0, stan_min = 0, stan_max = 0;
  double zam_o = 0, zam_d = 0;
  // Per 30 days over `days`; 0 without lines.
  double per30(double total) const { return days > 0 ? total / days * 30 : 0; }
};

struct SearchLogCounts {
  bool active = false;  // test_grad: else every count shows "---"
  int total = 0, ok = 0, no = 0, store = 0, service = 0;
  std::string status;
};

struct TurnoverAnalysis {
  double ind = 0;
  std::string kod_prod, nazwa;
  Turnover own;
  Turnover substituted;  // the products whose substitute this one is
  int visited = 0;
  SearchLogCounts log;
};

// The analysis; CN is left on the product in its index order.
TurnoverAnalysis analyse_turnover(Context& cx, double ind);

// "Ten towar nie jest końcowym zamiennikiem innych towarów" or the number visited.
std::string substitutes_line(int visited);
// A quantity as the window shows it (one decimal), a log count (or "---").
std::string quantity_text(double v);
std::string count_text(const SearchLogCounts& c, int n);

}  // namespace qel::catalogue
