#include "trade/posting/card_values.h"

#include <cmath>

namespace qel::trade {

void close_card(CardValues& k, int cost_decimals, bool round_reserved) {
  k.change("stan", r3);
  if (round_reserved) k.change("stan_dp", r3);
  for (const char* f : {"stan_wz", "stan_wz_2", "roznice_m", "roznice_r"}) k.change(f, r4);
  const auto cost = cost_decimals == 3 ? r3 : r4;
  const double stan = k["stan"];
  if (stan != 0) {
    k.set("cenaz", cost(std::fabs(k["stan_wz"] / stan)));
    k.set("cenaz_bis", cost(std::fabs(k["stan_wz_2"] / stan)));
    const double back = k["roznice_m"];
    if (back != 0) {
      k.add("stan_wz", back);
      k.add("roznice_r", -back);
      k.set("roznice_m", 0);
    }
    return;
  }
  k.add_all({"roznice_m", "roznice_r"}, k["stan_wz"]);
  for (const char* f : {"stan_wz", "stan_ws", "stan_wz_2"}) k.set(f, 0);
}

}  // namespace qel::trade
