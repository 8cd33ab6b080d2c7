/*
 * Settles a stock card's figures in memory after a posting; nothing is written to the table here.
 */
#include "trade/posting/card_values.h"

#include <cmath>

namespace qel::trade {

using F = CardField;

void close_card(CardValues& k, int cost_decimals, bool round_reserved) {
  k.change(F::stan, r3);
  if (round_reserved) k.change(F::stan_dp, r3);
  for (CardField f : {F::stan_wz, F::stan_wz_2, F::roznice_m, F::roznice_r}) k.change(f, r4);
  const auto cost = cost_decimals == 3 ? r3 : r4;
  // Tested after rounding, so 0.0004 left in stock counts as none.
  const double stan = k[F::stan];
  if (stan != 0) {
    k.set(F::cenaz, cost(std::fabs(k[F::stan_wz] / stan)));
    k.set(F::cenaz_bis, cost(std::fabs(k[F::stan_wz_2] / stan)));
    // The cost above is taken without this: stan 4, stan_wz 10, roznice_m 2 give cenaz 2.5, then
    // stan_wz 12.
    const double back = k[F::roznice_m];
    if (back != 0) {
      k.add(F::stan_wz, back);
      k.add(F::roznice_r, -back);
      k.set(F::roznice_m, 0);
    }
    return;
  }
  k.add_all({F::roznice_m, F::roznice_r}, k[F::stan_wz]);
  for (CardField f : {F::stan_wz, F::stan_ws, F::stan_wz_2}) k.set(f, 0);
}

}  // namespace qel::trade
