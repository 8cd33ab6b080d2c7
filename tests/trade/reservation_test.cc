// Available stock taken and given back through the one reservation routine,
// each caller under its own bound: the sales line, the order line, the
// orders page of the customer card, a production kit's component and a car
// service line saved again.
#include "trade/posting/reservation.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

class Reservation : public testing::TradeTest {};

TEST_F(Reservation, EachCallerUnderItsBound) {
  enum Way { kTake, kGive };
  struct Case {
    const char* what;
    const ReservationRule& rule;
    Way way;
    double stan, dp, q, moved, dp_after;
  } cases[] = {
      {"sale: more than available takes what there is", kSaleLine, kTake, 10, 3, 5, 3, 0},
      {"sale: book stock does not bound the take", kSaleLine, kTake, 2, 5, 4, 4, 1},
      {"sale: a negative available stock becomes 0", kSaleLine, kTake, 10, -1, 2, -1, 0},
      {"sale: gives back up to book stock", kSaleLine, kGive, 10, 0, 5, 5, 5},
      {"sale: gives back only the reserved part", kSaleLine, kGive, 10, 8, 4, 2, 10},
      {"sale: nothing above book stock", kSaleLine, kGive, 10, 12, 3, 0, 12},
      {"order: bounded by book stock", kOrderLine, kTake, 5, 8, 6, 5, 3},
      {"order: bounded by available stock", kOrderLine, kTake, 5, 3, 4, 3, 0},
      {"order: nothing at a negative available stock", kOrderLine, kTake, 10, -2, 4, 0, -2},
      {"order: nothing at book stock 0", kOrderLine, kTake, 0, 3, 4, 0, 3},
      {"order: gives back all it held", kOrderLine, kGive, 10, 10, 4, 4, 14},
      {"order: a negative reservation lowers", kOrderLine, kGive, 10, 10, -2, -2, 8},
      {"card page: smallest of want and both stocks", kCardPage, kTake, 4, 3, 10, 3, 0},
      {"card page: gives back all it held", kCardPage, kGive, 4, 0, 3, 3, 3},
      {"kit component: no floor", kKitComponent, kTake, 4, 4, 6, 6, -2},
      {"kit component: no cap", kKitComponent, kGive, 4, 4, 6, 6, 10},
  };
  double ind = 0;
  for (const Case& c : cases) {
    card(++ind, {{"stan", Value(c.stan)}, {"stan_dp", Value(c.dp)}});
    const StockMove m = c.way == kTake ? take_available(cx_, ind, c.q, c.rule)
                                       : give_back_available(cx_, ind, c.q, c.rule);
    EXPECT_TRUE(m.card && m.held) << c.what;
    EXPECT_EQ(m.before.stan_dp, c.dp) << c.what;
    EXPECT_EQ(m.moved, c.moved) << c.what;
    EXPECT_EQ(mg(ind, "stan_dp"), c.dp_after) << c.what;
  }
}

TEST_F(Reservation, AServiceLineSavedAgainMovesByWhatItHeldBefore) {
  struct Case {
    const char* what;
    double stan, dp, held, q, moved, dp_after;
  } cases[] = {
      {"a new line takes what it wants", 10, 6, 0, 4, 4, 2},
      {"a new line takes no more than is available", 10, 3, 0, 5, 3, 0},
      {"more wanted: its own units count back in", 10, 2, 3, 8, 2, 0},
      {"less wanted: the rest goes back", 10, 2, 5, 1, -4, 6},
      {"nothing wanted: all it held goes back", 10, 0, 5, 0, -5, 5},
      {"as much as it holds: no write", 10, 0, 5, 5, 0, 0},
      {"a negative available stock cuts the line", 10, -4, 3, 3, -3, -1},
      {"more than there is with its own: up to that", 10, 1, 2, 10, 1, 0},
  };
  double ind = 0;
  for (const Case& c : cases) {
    card(++ind, {{"stan", Value(c.stan)}, {"stan_dp", Value(c.dp)}});
    const StockMove m = reserve_line(cx_, ind, c.q, c.held, service_line);
    EXPECT_TRUE(m.card && m.held) << c.what;
    EXPECT_EQ(m.moved, c.moved) << c.what;
    EXPECT_EQ(mg(ind, "stan_dp"), c.dp_after) << c.what;
  }
}

TEST_F(Reservation, NoCardNothingAskedOrTheCallersAreaKept) {
  card(1, {{"stan", Value(5)}, {"stan_dp", Value(5)}});
  const StockMove none = take_available(cx_, 99, 2, kOrderLine);
  EXPECT_FALSE(none.card);
  EXPECT_EQ(none.moved, 0);
  EXPECT_FALSE(take_available(cx_, 1, -1, kOrderLine).held) << "a negative take does nothing";
  const StockMove asked = take_available(cx_, 1, 0, kSaleLine);
  EXPECT_TRUE(asked.card && asked.held);
  EXPECT_EQ(asked.before.stan, 5);
  EXPECT_EQ(mg(1, "stan_dp"), 5);
  s().select(s().area_of("CN"));
  take_available(cx_, 1, 2, kOrderLine);
  EXPECT_EQ(s().current(), s().area_of("CN"));
  EXPECT_EQ(num(s(), "MG", "indeks"), 1) << "MG stays on the card";
}

}  // namespace
}  // namespace qel::trade
