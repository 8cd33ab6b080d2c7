/*
 * Moves a stock card's stan_dp down or up and leaves stan alone. The small functions cap a
 * requested quantity by the card's figures; move() finds the MG record, locks it, rereads it and
 * writes the difference. The entry points differ in the rule passed and the sign reported.
 */
#include "trade/posting/reservation.h"

#include <algorithm>

namespace qel::trade {

double sale_take(double q, const CardStock& c) {
  return std::min(q, c.stan_dp);
}

// With stan 10 and stan_dp 7, q 5 gives back 3, so stan_dp does not pass stan.
double sale_give_back(double q, const CardStock& c) {
  return std::min(q, std::max(c.stan - c.stan_dp, 0.0));
}

double order_take(double q, const CardStock& c) {
  return std::max(0.0, std::min({q, c.stan, c.stan_dp}));
}

double whole(double q, const CardStock&) {
  return q;
}

double service_line(double q, double held, const CardStock& c) {
  // held is already out of stan_dp, so it is added back: stan_dp 2, held 3, q 10 gives 5.
  return std::max(std::min(c.stan_dp + held, q), 0.0);
}

namespace {

// stan_dp lowered by what `taken` gives for the card as read under its lock
// (below 0: raised); `find_only` finds the card and reads it.
template <class Taken>
StockMove move(Context& cx, double ind, bool find_only, Taken taken) {
  StockMove m;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "MG") || !seek_index(s, "MG", ind)) return m;
  m.card = true;
  const auto read = [&] { m.before = {num(s, "MG", "stan"), num(s, "MG", "stan_dp")}; };
  if (find_only) {
    read();
    m.held = true;
    return m;
  }
  RecordLock lock(s, "MG");
  if (!lock.held()) return m;
  s.refresh_record("MG");  // another station may have changed it meanwhile
  m.held = true;
  read();
  const double down = r3(taken(m.before));
  if (down == 0) return m;
  // A failed write is reported like a lock not had.
  if (!s.replace("MG", {{"stan_dp", Value(r3(m.before.stan_dp - down), 3)}})) {
    m.held = false;
    return m;
  }
  m.moved = down;
  return m;
}

}  // namespace

StockMove take_available(Context& cx, double ind, double q, const ReservationRule& rule) {
  if (q < 0) return {};
  return move(cx, ind, q == 0, [&](const CardStock& c) { return rule.take(q, c); });
}

StockMove give_back_available(Context& cx, double ind, double q, const ReservationRule& rule) {
  StockMove m =
      move(cx, ind, q == 0, [&](const CardStock& c) { return -r3(rule.give_back(q, c)); });
  // move() counts downwards; 3 given back arrives as -3.
  m.moved = -m.moved;
  return m;
}

// A q of 0 still takes the lock: under service_line it returns all of held to stan_dp.
StockMove reserve_line(Context& cx, double ind, double q, double held, LineBound bound) {
  return move(cx, ind, false, [&](const CardStock& c) { return bound(q, held, c) - held; });
}

}  // namespace qel::trade
