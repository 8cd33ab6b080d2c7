// Material reservations of an operation: the reservation the available
// stock allows, a second save adding to the line, a service in full, a
// material without a card, another warehouse's line, and deletion giving
// the reservation back or refused with its message.
#include "production/orders/material_reservation.h"

#include "production/orders/production_orders.h"
#include "production/production_fixture.h"

namespace qel::production {
namespace {

// These tests work on the ProductionOrders model without a window, against order 7 with one
// operation. Materials 10 and 30 get stock cards and 20 gets none, which gives the cases their
// different outcomes. An entry passes from the picked material through quantity, price and status
// to zapisz_rez(), and the result is read from REZ through rez() and from the card through mg().
class Reservations : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    order(7);
    operation(7, 1, 500, 2);
    // The available 4 is kept below the stock of 6 to show which one bounds a reservation. The
    // blanks around R-1 are there to be trimmed when the material is picked.
    card(10, {{"stan", Value(6.0, 3)},
              {"stan_dp", Value(4.0, 3)},
              {"cenaz_bis", Value(2.5)},
              {"lokal", Value("  R-1  ")}});
    card(30, {{"stan", Value(1.0, 3)}, {"stan_dp", Value(1.0, 3)}});
    cx_.vars->set("ser_firm", Value(3));
    cx_.vars->set("ser_sys", Value(2));
  }
  // One entry in new-line mode: the picked material, quantity, reservation left as proposed.
  bool enter(ProductionOrders& m, double ind, double qty, double price = 0,
             const char* status = "S") {
    // The steps follow the order of a keyboard entry: new-line mode first, then the material,
    // whose available stock the proposal made by quantity_typed() depends on.
    m.tryb_poz('N');
    m.goods_chosen(ind);
    m.quantity_typed(qty);
    m.price_typed(price);
    m.status_chosen(status);
    return m.zapisz_rez();
  }
  double rez(double ind, const char* field, double mg = 1) {
    const std::string key =
        text::str(1, 6) + text::str(7, 6) + text::str(ind, 8) + text::str(mg, 2);
    // -1 means no such line, which keeps a missing line apart from one whose field is 0; the
    // deletion test relies on the difference.
    if (!trade::seek_in(s(), "REZ", 1, Value(key))) return -1;
    return trade::num(s(), "REZ", field);
  }
};

TEST_F(Reservations, TheAvailableStockBoundsTheReservation) {
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  m.tryb_poz('N');
  m.goods_chosen(10);
  EXPECT_EQ(m.line().lokal, "R-1");
  EXPECT_EQ(m.line().stan_dp, 4);
  m.quantity_typed(10);
  EXPECT_EQ(m.line().rezerwacja, 4);
  EXPECT_EQ(m.line().do_zam, 6);
  m.price_typed(3.25);
  m.status_chosen("P");
  ASSERT_TRUE(m.zapisz_rez());
  EXPECT_EQ(mg(10, "stan_dp"), 0);
  // The typed 3.25 lands in both cenaz and cenar, while cenaz_2 comes from the card's cenaz_bis
  // and firma and system from ser_firm and ser_sys.
  const struct {
    const char* field;
    double value;
  } line[] = {{"ilosc", 10},    {"rezerwacja", 4}, {"cenaz", 3.25}, {"cenar", 3.25},
              {"cenaz_2", 2.5}, {"firma", 3},      {"system", 2}};
  for (const auto& f : line) EXPECT_EQ(rez(10, f.field), f.value) << f.field;
  EXPECT_EQ(trade::txt(s(), "REZ", "stat_zam"), "P");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "REZ", "nazwa")), "Blat");
  EXPECT_EQ(m.line().mode, 'S') << "the list rebuilt, browse mode";
  // Five more: added to the line, nothing left to reserve; price and status replaced.
  ASSERT_TRUE(enter(m, 10, 5, 0, "E"));
  // 10 + 5 = 15 wanted, but the first save used up the available 4, so the reservation stays at 4.
  EXPECT_EQ(rez(10, "ilosc"), 15);
  EXPECT_EQ(rez(10, "rezerwacja"), 4);
  EXPECT_EQ(rez(10, "cenaz"), 0);
  EXPECT_EQ(trade::txt(s(), "REZ", "stat_zam"), "E");
  EXPECT_EQ(column("REZ", "indeks").size(), 1u);
}

TEST_F(Reservations, ServicesCardlessGoodsAndAZeroReservation) {
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  // Five are reserved although the card has only 1 available, so the stock limit does not apply to
  // a service.
  ASSERT_TRUE(enter(m, 30, 5));  // a service: in full, its card untouched
  EXPECT_EQ(rez(30, "rezerwacja"), 5);
  EXPECT_EQ(trade::txt(s(), "REZ", "usluga"), "T");
  EXPECT_EQ(mg(30, "stan_dp"), 1);
  ASSERT_TRUE(enter(m, 20, 3));  // no stock card
  EXPECT_EQ(rez(20, "rezerwacja"), 0);
  EXPECT_EQ(rez(20, "ilosc"), 3);
  m.tryb_poz('N');
  m.goods_chosen(10);
  m.quantity_typed(2);
  // Has to follow quantity_typed(), which proposes a reservation of its own; typing 0 over it
  // leaves all 2 to be ordered and the card at 4.
  m.reservation_typed(0);
  EXPECT_EQ(m.line().do_zam, 2);
  ASSERT_TRUE(m.zapisz_rez());
  EXPECT_EQ(rez(10, "rezerwacja"), 0);
  EXPECT_EQ(mg(10, "stan_dp"), 4);
  m.tryb_poz('N');
  EXPECT_FALSE(m.zapisz_rez()) << "nothing picked writes nothing";
  EXPECT_EQ(m.line().mode, 'N');
}

TEST_F(Reservations, DeletionGivesTheReservationBackOrIsRefused) {
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  ASSERT_TRUE(enter(m, 10, 10));
  line(1, 7, 20, 2, {{"ilosc", Value(1.0, 3)}});                                 // warehouse 2
  line(1, 7, 30, 1, {{"ilosc", Value(1.0, 3)}, {"realizacja", Value(1.0, 3)}});  // issued
  // The two lines above went straight into the table, so the list must be rebuilt before the loop
  // can stand on them.
  m.pok_mat();
  // RAKT: 10, 20 (warehouse 2), 30 (issued), in key order.
  auto row_of = [&](double ind) {
    // Leaves the list on the wanted row, because usun() acts on the current one.
    for (s().go_top(kMaterials); !s().eof(kMaterials); s().skip(1, kMaterials))
      if (trade::num(s(), kMaterials, "indeks") == ind) return;
  };
  // The refused rows come first, while the entry of 10 still holds all 4 available pieces, so
  // stan_dp is 0. Deleting material 10 last brings it back to 4.
  const struct {
    double ind;
    const char* text;  // nullptr: asked and done
    double stan_dp;
  } cases[] = {
      {20, "Najpierw zmień magazyn na właściwy czyli na magazyn nr:  2", 0},
      {30, "Najpierw musisz wystawić korektę RW....", 0},
      {10, nullptr, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ind);
    row_of(c.ind);
    // Drops the earlier messages, so the checks below see only what this deletion showed.
    dialogs->clear();
    if (!c.text) dialogs->answer(ui::Answer::Yes);
    m.usun();
    ASSERT_FALSE(dialogs->shown().empty());
    if (c.text) {
      EXPECT_EQ(dialogs->last().text, c.text);
      EXPECT_EQ(dialogs->last().title, "Nic z tego...");
      EXPECT_EQ(dialogs->last().timeout_ms, 3000);
    } else {
      EXPECT_EQ(dialogs->last().title, "Jesteś pewien?");
      EXPECT_EQ(trade::num(s(), kMaterials, "ilosc"), 0) << "the row shows zeros";
    }
    EXPECT_EQ(mg(10, "stan_dp"), c.stan_dp);
  }
  // Deletion only sets the line to zero: 0 here means it still exists, and the rebuild below
  // removes it, giving -1.
  EXPECT_EQ(rez(10, "ilosc"), 0);
  EXPECT_EQ(rez(10, "rezerwacja"), 0);
  m.pok_mat();
  EXPECT_EQ(rez(10, "ilosc"), -1) << "gone at the next rebuild";
}

}  // namespace
}  // namespace qel::production
