/*
 * Rebuilds past stock levels by undoing movements: the walk starts at the product's last OBR
 * record, and one running balance S goes back in time with it. Movements dated today or later are
 * undone first, so that S stands at the opening of today; then the periods take their own
 * movements in turn. Both loops share the record position through advance, so neither can be moved
 * or run twice. bar_height scales a figure against the graph's maximum.
 */
#include "catalogue/main/card_graph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

bool is_receipt(const std::string& kind) {
  const std::string k = kind.substr(0, std::min<size_t>(2, kind.size()));
  return k == "PZ" || k == "PW" || k == "MM";
}

int period_days(const std::string& kind) {
  return kind == "D" ? 1 : kind == "T" ? 7 : 30;
}

}  // namespace

Graph turnover_graph(Context& cx, double ind, double stock, const std::string& kind, Date today) {
  Graph g;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("OBR");
  store::AreaGuard guard(s);
  bool more = false;
  if (wa && s.set_order(*wa, 1)) {
    const bool near = s.near;
    s.near = true;
    // The near seek for the next index lands just past this product's keys, and one step back is
    // its last record: for goods 120 the key sought is 121.
    s.seek(*wa, Value(text::str(ind + 1, 8)));
    s.near = near;
    if (s.eof("OBR"))
      s.go_bottom("OBR");
    else
      s.skip(-1, "OBR");
    more = !s.bof("OBR") && !s.eof("OBR") && trade::num(s, "OBR", "indeks") == ind;
  }
  auto advance = [&] {
    s.skip(-1, "OBR");
    more = !s.bof("OBR") && trade::num(s, "OBR", "indeks") == ind;
  };
  auto date_of = [&] { return trade::val(s, "OBR", "data").date(); };
  auto qty = [&] { return trade::num(s, "OBR", "ilosc"); };
  auto receipt = [&] { return is_receipt(trade::txt(s, "OBR", "rodzaj")); };

  double S = stock;
  while (more && date_of() >= today) {
    S += receipt() ? -qty() : qty();
    advance();
  }
  Date d = today;
  for (GraphPeriod& p : g.periods) {
    const double end = S;
    // A period includes from but not d: with "T" and today the 15th, the first one covers the 8th
    // to the 14th.
    const Date from = d.plus_days(-period_days(kind));
    double P = 0, W = 0;
    while (more && date_of() >= from) {
      if (receipt()) {
        S -= qty();
        P += qty();
      } else {
        S += qty();
        W += qty();
      }
      advance();
    }
    // A negative sum moves to the other side: P = -5 and W = 3 become P = 0 and W = 8.
    if (P < 0) {
      W += std::fabs(P);
      P = 0;
    }
    if (W < 0) {
      P += std::fabs(W);
      W = 0;
    }
    p = {P, W, std::max((end + S) / 2, 0.0)};
    g.maximum = std::max({g.maximum, P, W, p.average});
    d = from;
  }
  return g;
}

int bar_height(double value, double maximum) {
  // With maximum 100 a step is 2, so value 30 gives 15 + 1 = 16.
  const double w = maximum / 50;
  if (w <= 0) return 1;
  return static_cast<int>(value / w) + 1;
}

}  // namespace qel::catalogue
