// The trade engine's fixture with the orders registered: a verified data
// folder, the main tables and warehouse 1 open, scripted dialogs, and small
// makers of contractors, goods, stock cards, order lines and saved supplier
// orders.
#pragma once
#include <string>

#include "orders/customer_orders.h"
#include "orders/register_orders.h"
#include "orders/supplier_orders.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "trade/trade_fixture.h"

namespace qel::orders::testing {

class OrdersTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    register_orders(cx_.registry());
    trade::set_var(cx_, "has_user", Value("JANK"));
    trade::set_var(cx_, "has_prac", Value(7));
    trade::set_var(cx_, "has_status", Value("ADSZ"));
    trade::set_var(cx_, "mag_akt", Value(1));
  }

  void customer(double kod, const std::string& nip = {}, const trade::Fields& more = {}) {
    trade::Fields f = {{"kod", Value(kod, 0)}, {"nazwa_1", Value("Klient")}, {"nip", Value(nip)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", f));
  }
  void supplier(double kod, const trade::Fields& more = {}) {
    trade::Fields f = {{"kod", Value(kod, 0)}, {"nazwa_1", Value("Dostawca")}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("DST"));
    ASSERT_TRUE(s().replace("DST", f));
  }
  // Goods with a stock card: book stock `stan`, available `stan_dp`.
  void stock(double ind, double stan, double stan_dp, const trade::Fields& card_more = {},
             const trade::Fields& goods_more = {}) {
    trade::Fields g = {{"nazwa", Value("Towar " + trade::int_text(ind))},
                       {"kod_prod", Value("KP" + trade::int_text(ind))},
                       {"vat", Value(23)}};
    g.insert(g.end(), goods_more.begin(), goods_more.end());
    goods(ind, g);
    trade::Fields c = {
        {"stan", Value(stan, 3)}, {"stan_dp", Value(stan_dp, 3)}, {"cenas", Value(100.0, 4)}};
    c.insert(c.end(), card_more.begin(), card_more.end());
    card(ind, c);
  }
  // A new open order of supplier `kod` saved in the opened window's work.
  static bool save_order(SupplierOrders& w, double kod = 20, const char* priorytet = "S") {
    if (!w.open()) return false;
    w.new_order();
    w.set_supplier(kod);
    w.head.priorytet = priorytet;
    return w.save();
  }
  // Likewise of customer `kod`; `opened`: the work is open already.
  static bool save_order(CustomerOrders& w, double kod = 10, bool opened = false) {
    if (!opened && !w.open()) return false;
    w.new_order();
    w.set_customer(kod, false);
    w.head.priorytet = "S";
    return w.save();
  }
  Date day(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
  void at(int y, int m, int d, int h = 10, int mi = 0) {
    clock_->set(*DateTime::from_parts(y, m, d, h, mi, 0));
  }
  double field(const char* alias, uint32_t rec, const char* name) {
    s().go(rec, alias);
    return trade::num(s(), alias, name);
  }
  std::string text_field(const char* alias, uint32_t rec, const char* name) {
    s().go(rec, alias);
    return trade::txt(s(), alias, name);
  }
  bool shown(const std::string& text) {
    for (const auto& t : shown_texts())
      if (t == text) return true;
    return false;
  }
};

}  // namespace qel::orders::testing
