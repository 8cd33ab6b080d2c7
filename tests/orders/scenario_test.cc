// The road of orders on a data folder built by the structure verification
// with two warehouses: a customer order with reservations, an import, its
// lock and realisation; a supplier order by hand, from the item buffer and
// from proposals of modes 3 and 4, accepted; a purchase receipt realising
// it; an order of the second warehouse followed there.
#include <gtest/gtest.h>

#include "orders/acceptance.h"
#include "orders/customer_orders.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/proposal.h"
#include "orders/supplier_orders.h"
#include "platform/vars/var_store.h"
#include "trade/posting/order_realisation.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class OrdersScenario : public OrdersTest {};

TEST_F(OrdersScenario, FromCustomerDemandToThePurchaseReceipt) {
  customer(10);
  supplier(20);
  stock(100, 10, 10, {{"cenaz", Value(2.0, 4)}});
  stock(101, 0, 0, {{"cenaz", Value(3.0, 4)}});
  stock(102, 1, 1,
        {{"stan_min", Value(4.0, 3)},
         {"stan_max", Value(6.0, 3)},
         {"typ_zam", Value("AX1")},
         {"cenaz", Value(5.0, 4)}});

  // A customer order: a line by hand reserves, an imported line reserves what is left.
  CustomerOrders zo(cx_);
  ASSERT_TRUE(zo.open());
  zo.new_order();
  zo.set_customer(10, false);
  zo.head.priorytet = "S";
  ASSERT_TRUE(zo.save());
  zo.set_index(100, 0);
  zo.set_quantity(4);
  ASSERT_TRUE(zo.add_line());
  s().select(0);
  ASSERT_TRUE(s().create_cursor("IMPT", lines_copy_structure(true)));
  for (double ind : {100.0, 101.0}) {
    ASSERT_TRUE(s().append_blank("IMPT"));
    s().replace("IMPT", {{"kontrahent", Value(10)},
                         {"indeks", Value(ind, 0)},
                         {"ilosc", Value(8.0, 3)},
                         {"cenar", Value(9.0, 2)}});
  }
  trade::set_var(cx_, "rob_rez", Value(true));
  zo.take_import(true, true);
  EXPECT_EQ(mg(100, "stan_dp"), 0) << "4 by hand, 6 imported";
  zo.head.tel_osoba = "600100200";
  zo.lock_toggle();
  EXPECT_FALSE(zo.current_is_open());

  // A supplier order by hand and from the buffer.
  SupplierOrders zd(cx_);
  ASSERT_TRUE(save_order(zd));
  zd.set_index(100, 0);
  zd.set_quantity(5);
  zd.line.cena = 2;
  ASSERT_TRUE(zd.add_line());
  cx_.vars->array("tb_buf")->set(1, 1, Value(101));
  cx_.vars->array("tb_buf")->set(1, 2, Value(2.0));
  cx_.vars->array("tb_buf")->set(1, 3, Value(3.0));
  trade::set_var(cx_, "lp_buf", Value(1));
  dialogs_->answer(Answer::Yes);
  zd.load_buffer();

  // Mode 4: the unplaced shortages of the locked customer order.
  ASSERT_TRUE(create_proposal(cx_));
  ProposalOptions four;
  four.opc_typ = 4;
  four.opc_dst = 1;
  four.opc_odb = 1;
  four.opc_okres = 1;
  for (bool& c : four.ch_class) c = true;
  four.ch_all = true;
  ASSERT_TRUE(compute_proposal(cx_, four));
  EXPECT_EQ(s().reccount("ZM_TMP"), 2u) << "100: 8 wanted, 6 reserved; 101: 8, none";
  ASSERT_TRUE(accept_proposal(cx_, 20, zd.pole_rekord()));
  for (uint32_t r : {2u, 3u}) {
    s().go(r, "ZMP_O");
    EXPECT_EQ(trade::num(s(), "ZMP_O", "wskaznik"), 3) << "imported line " << r << " placed";
  }
  s().go(1, "ZMP_O");
  EXPECT_EQ(trade::num(s(), "ZMP_O", "wskaznik"), 0) << "a fully reserved line has no source";

  // Mode 3: goods 102 below its minimum.
  ProposalOptions three;
  three.opc_typ = 3;
  three.pole_ktr = 20;
  ASSERT_TRUE(compute_proposal(cx_, three));
  ASSERT_TRUE(accept_proposal(cx_, 20, zd.pole_rekord()));
  zd.refresh();
  std::map<double, double> lines;
  for (s().go_top("RZMP_D"); !s().eof("RZMP_D"); s().skip(1, "RZMP_D"))
    lines[trade::num(s(), "RZMP_D", "indeks")] += trade::num(s(), "RZMP_D", "ilosc");
  EXPECT_EQ(lines[100], 7) << "5 by hand, 2 proposed";
  EXPECT_EQ(lines[101], 10) << "2 from the buffer, 8 proposed";
  EXPECT_EQ(lines[102], 5) << "up to the maximum 6 less the stock 1";
  EXPECT_EQ(field("ZMA_D", zd.pole_rekord(), "wartosc_nz"), 14 + 30 + 25);

  // The purchase receipt realises the supplier's open lines.
  EXPECT_EQ(trade::zdejm_zam(cx_, "D", 20, 100, 9, ""), 2);
  zd.refresh();
  s().go_top("RZMP_D");
  EXPECT_EQ(trade::num(s(), "RZMP_D", "realizacja"), 5);

  // Realising the customer order gives its reservations back.
  zo.choose(zo.current());
  dialogs_->answer(Answer::Yes);
  zo.realise();
  EXPECT_EQ(mg(100, "stan_dp"), 10);
  for (const Value& v : column("ZMP_O", "status")) EXPECT_EQ(v.text(), "R");

  // An order of warehouse 2 shown from warehouse 1 makes warehouse 2 current.
  ASSERT_TRUE(s().append_blank("ZMA_O"));
  const uint32_t other = s().recno("ZMA_O");
  s().replace("ZMA_O", {{"magazyn", Value(2)},
                        {"num_ewid", Value(99)},
                        {"data", Value(clock_->now().date())},
                        {"godzina", Value("09:00")},
                        {"blok", Value("N")},
                        {"kontrahent", Value(10)}});
  zo.choose(other);
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 2);
  EXPECT_TRUE(zo.current_of_this_warehouse());
  EXPECT_EQ(s().reccount("RZMP_O"), 0u);
}

}  // namespace
}  // namespace qel::orders::testing
