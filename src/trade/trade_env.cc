#include "trade/trade_env.h"

#include <cmath>
#include <cstdint>

#include "platform/text/fixed_slot.h"
#include "platform/text/format.h"

namespace qel::trade {

std::string index_key(double ind) {
  std::string key(8, ' ');
  // A goods index is a whole number of up to 8 digits: its digits put
  // straight in; anything else as STR(ind, 8) writes it.
  if (ind >= 0 && ind < 1e8) {
    auto n = static_cast<uint32_t>(ind);
    if (static_cast<double>(n) == ind) {
      int i = 8;
      do {
        key[--i] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      return key;
    }
  }
  text::fixed_into(ind, 8, 0, key.data());
  return key;
}

bool seek_index(store::Session& s, std::string_view alias, double ind) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  return wa && seek_index(s, *wa, ind);
}

bool seek_index(store::Session& s, store::WorkArea& wa, double ind) {
  if (s.order_number(wa) != 1 && !s.set_order(wa, 1)) return false;
  return s.seek(wa, Value(index_key(ind)));
}

std::string int_text(double v) {
  return text::number_text(std::trunc(v), 0);
}

}  // namespace qel::trade
