// Taking available stock (stan_dp) from a goods' stock card in the current
// warehouse and giving it back: the one routine behind the sales lines, the
// customer order lines and the orders page of the customer card. What each
// of them may move is its own named bound; the routine seeks the card, locks
// it, re-reads it and writes stan_dp once; a line that holds units already
// (the car service's) moves by a line bound that sees them.
//
// Locks: the card's record lock is held from the re-read to the one replace,
// so a bound always sees the card as it is at that moment and two stations
// never take the same units. The lock is waited for as every engine lock is
// (about 5 s); past that the lock error has been reported and nothing is
// changed. Inside a PostingLock (stock_card.h) or any MG file lock of the
// caller the record is held already and nothing more is taken, so a caller
// that must change its own lines together with the card (the card page, a
// kit's components) takes the PostingLock around both. The routine itself
// never takes the file lock: reservations of different goods do not wait
// for each other, and a posting that holds MG makes them wait.
//
// MG is left on the card (the caller reads its cost there); the selected
// work area is the caller's again.
#pragma once
#include "trade/trade_env.h"

namespace qel::trade {

// The card as read under its lock.
struct CardStock {
  double stan = 0;     // book stock
  double stan_dp = 0;  // available stock
};

// A bound: for a wanted quantity q, by how much stan_dp goes down (take) or
// up (give back) on this card.
using StockBound = double (*)(double q, const CardStock& card);

struct ReservationRule {
  StockBound take;
  StockBound give_back;
};

// A sales line: takes the smaller of q and stan_dp, so stan_dp never goes
// below 0 and a negative one is set to 0; gives back at most what lies
// between stan_dp and stan, so stan_dp never rises above book stock.
double sale_take(double q, const CardStock& c);
double sale_give_back(double q, const CardStock& c);
inline constexpr ReservationRule kSaleLine{sale_take, sale_give_back};

// An order line: takes the smallest of q, stan and stan_dp, never below 0;
// gives back all it held.
double order_take(double q, const CardStock& c);
double whole(double q, const CardStock& c);
inline constexpr ReservationRule kOrderLine{order_take, whole};
// The orders page of the customer card keeps the order lines' rule.
inline constexpr ReservationRule kCardPage = kOrderLine;
// A component of a production kit without stock of its own: no floor, no cap.
inline constexpr ReservationRule kKitComponent{whole, whole};
// The car service's order lines: a top-up takes and a line let go gives
// back by the order lines' rule; a line saved again moves by its own bound
// below (service_line), which needs what the line held before.
inline constexpr ReservationRule kServiceLine = kOrderLine;

// A line bound: for a line that holds `held` and now wants q in all, its
// new reservation on this card.
using LineBound = double (*)(double q, double held, const CardStock& card);
// A car-service order line saved again: up to q of what is available with
// the line's own units counted back in, never below 0.
double service_line(double q, double held, const CardStock& c);

struct StockMove {
  bool card = false;  // the goods have a stock card
  bool held = false;  // the card's lock was had (false: nothing changed)
  CardStock before;   // the card as read under the lock
  // How much stan_dp went down (take) or up (give back); below 0 when the
  // sales line's take sets a negative stan_dp to 0.
  double moved = 0;
};

// Takes up to q from the card's stan_dp under the rule's take bound; nothing
// for q < 0. A q of 0 only finds the card (held when there is one).
StockMove take_available(Context& cx, double ind, double q, const ReservationRule& rule);
// Gives up to q back to the card's stan_dp under the rule's give-back bound.
// A q below 0 (a reservation stored negative) goes through the bound as it
// is: the order lines' rule adds it, lowering stan_dp.
StockMove give_back_available(Context& cx, double ind, double q, const ReservationRule& rule);
// A line's reservation from `held` to what the line bound gives for q, in
// one write: stan_dp goes down by the new reservation less held (moved; below
// 0 when units go back).
StockMove reserve_line(Context& cx, double ind, double q, double held, LineBound bound);

}  // namespace qel::trade
