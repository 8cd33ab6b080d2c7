// spread_costs and take_spread_costs (stock_registration.h): a purchase's
// other costs carried into its lines' prices.
#include "platform/store/session.h"
#include "stock/registration/stock_registration.h"
#include "trade/trade_env.h"

namespace qel::stock {

bool spread_costs(Context& cx, double costs) {
  store::Session& s = *cx.session;
  store::WorkArea* dok = s.area("DOK");
  if (costs == 0 || !dok) return true;
  double value = 0;
  s.scan(*dok, [&] {
    value += trade::num(s, "DOK", "ilosc") * trade::num(s, "DOK", "cenaz");
    return true;
  });
  // A spread needs lines of some worth: without it the costs have no base.
  if (value + costs <= 0 || value == 0) return false;
  const double factor = (value + costs) / value;
  s.scan(*dok, [&] {
    s.replace("DOK", {{"cenar", Value(trade::r4(trade::num(s, "DOK", "cenaz") * factor), 4)}});
    return true;
  });
  s.go_top("DOK");
  return true;
}

void take_spread_costs(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* dok = s.area("DOK");
  if (!dok) return;
  s.scan(*dok, [&] {
    s.replace("DOK", {{"cenaz", Value(trade::num(s, "DOK", "cenar"), 4)}});
    return true;
  });
}

}  // namespace qel::stock
