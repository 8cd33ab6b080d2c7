#include "trade/trade_env.h"

#include <cmath>

#include "platform/text/format.h"

namespace qel::trade {

bool seek_index(store::Session& s, std::string_view alias, double ind) {
  return seek_in(s, alias, 1, Value(text::str(ind, 8)));
}

std::string int_text(double v) {
  return text::number_text(std::trunc(v), 0);
}

}  // namespace qel::trade
