/*
 * Works out which price-type buttons may be pressed, as flags in the order of kPriceTypes.
 */
#include "prices/price_type.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::prices {

std::array<bool, 11> price_types_enabled(Context& cx, double odb, double nbc) {
  std::array<bool, 11> on{};
  if (trade::var_text(cx, "has_status").find('D') != std::string::npos || odb == -1) {
    on.fill(true);
    return on;
  }
  on[0] = true;
  store::Session& s = *cx.session;
  store::AreaGuard back(s);
  for (double code : {odb, nbc}) {
    // These codes are not looked up and add no type; an nbc of -1 falls here, as only odb -1 opens
    // every type.
    if (code <= 0 || code == 9999 || code == 999999) continue;
    // The key is text six wide, not a number.
    if (!trade::seek_in(s, "ODB", 1, Value(text::str(code, 6)))) continue;
    const std::string t = text::alltrim(trade::txt(s, "ODB", "kod_ceny"));
    for (size_t i = 0; i < kPriceTypes.size(); ++i)
      if (t == kPriceTypes[i]) on[i] = true;
  }
  return on;
}

}  // namespace qel::prices
