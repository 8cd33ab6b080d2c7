// The product card's turnover graph (pole_graf): receipts, issues and the
// average stock of the last 30 periods of a day, a week or 30 days, computed
// backwards from the book stock through the product's movements in OBR,
// read once, newest first. Receipts are PZ, PW and MM; all else is an issue.
#pragma once
#include <array>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

struct GraphPeriod {
  double receipts = 0;
  double issues = 0;
  double average = 0;
};

struct Graph {
  std::array<GraphPeriod, 30> periods{};  // [0] the most recent
  double maximum = 0;
};

// `kind` "D" days, "T" weeks, anything else months of 30 days; `stock` the
// book stock now; `today` the day the periods end before.
Graph turnover_graph(Context& cx, double ind, double stock, const std::string& kind, Date today);

// A bar's height in pixels: value / (maximum / 50) + 1, 1 when the maximum is 0.
int bar_height(double value, double maximum);

}  // namespace qel::catalogue
