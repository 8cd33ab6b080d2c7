/*
 * Neither body reads or changes any state, so calls need no order.
 */
#include "trade/posting/stock_checks.h"

namespace qel::trade {

void check_stan() {}

double fun_brutto() {
  return 0;
}

}  // namespace qel::trade
