#include "trade/posting/reservation.h"

#include <algorithm>

namespace qel::trade {

double sale_take(double q, const CardStock& c) {
  return std::min(q, c.stan_dp);
}

double sale_give_back(double q, const CardStock& c) {
  return std::min(q, std::max(c.stan - c.stan_dp, 0.0));
}

double order_take(double q, const CardStock& c) {
  return std::max(0.0, std::min({q, c.stan, c.stan_dp}));
}

double whole(double q, const CardStock&) {
  return q;
}

namespace {

// sign -1 lowers stan_dp by what the bound allows, +1 raises it.
StockMove move(Context& cx, double ind, double q, StockBound bound, int sign) {
  StockMove m;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "MG") || !seek_index(s, "MG", ind)) return m;
  m.card = true;
  const auto read = [&] { m.before = {num(s, "MG", "stan"), num(s, "MG", "stan_dp")}; };
  if (q == 0) {
    read();
    m.held = true;
    return m;
  }
  RecordLock lock(s, "MG");
  if (!lock.held()) return m;
  s.refresh_record("MG");  // another station may have changed it meanwhile
  m.held = true;
  read();
  const double moved = r3(bound(q, m.before));
  if (moved == 0) return m;
  if (!s.replace("MG", {{"stan_dp", Value(r3(m.before.stan_dp + sign * moved), 3)}})) {
    m.held = false;
    return m;
  }
  m.moved = moved;
  return m;
}

}  // namespace

StockMove take_available(Context& cx, double ind, double q, const ReservationRule& rule) {
  if (q < 0) return {};
  return move(cx, ind, q, rule.take, -1);
}

StockMove give_back_available(Context& cx, double ind, double q, const ReservationRule& rule) {
  return move(cx, ind, q, rule.give_back, +1);
}

}  // namespace qel::trade
