// The service reservations without their window: the order list of a
// service, the search, loading an order's lines, and the line panel's road
// from the goods to the saved reservation.
#include <gmock/gmock.h>

#include <fstream>

#include "data/open/siblings.h"
#include "platform/text/format.h"
#include "service/reservation/ser_rez_model.h"
#include "service/tables/car_service_tables.h"
#include "service_fixture.h"

namespace qel::service::testing {
namespace {

// Drives the reservations model the way its window would: open a warehouse, choose or search for
// an order, then fill the line panel. Three orders cover the cases that matter: 1234 is open in
// service 3, 1500 is a cost estimate in service 5, and 900 is closed. Results are read from the
// model's order and panel and, where something is written, from the tables behind them.
class SerRezModelTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}, {"vat", Value(23)}});
    card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(3.0)}});
    order(1234, 42, {{"serwis", Value(3)}});
    order(1500, 43, {{"serwis", Value(5)}, {"typ_zlec", Value("K")}});
    order(900, 44, {{"serwis", Value(3)}, {"status", Value("Z")}});
  }
  double current_order() { return m_->order().zlecenie; }
  // The member is built with the fixture, before SetUp has created any order. Nothing is expected
  // of it until open() is called, which is also why a test can still set user variables first.
  std::unique_ptr<ServiceReservations> m_ = std::make_unique<ServiceReservations>(cx_);
};

TEST_F(SerRezModelTest, AUserOfTwoServicesStartsWithTheFirstAndMaySeeAll) {
  // Each character stands for one service, so "35" means services 3 and 5. In the list below
  // position 0 is service 1; the ninth entry is the choice of all services.
  cx_.vars->set("has_serwis", Value("35"));
  ASSERT_TRUE(m_->open(1));
  EXPECT_THAT(m_->service_enabled,
              ::testing::ElementsAre(false, false, true, false, true, false, false, false, true));
  EXPECT_EQ(m_->chosen_service(), 3);
  EXPECT_EQ(current_order(), 1234) << "the closed order 900 is not active";
  EXPECT_EQ(m_->warehouses, (std::vector<int>{1, 2}));
  ASSERT_TRUE(m_->choose_service(9));
  EXPECT_EQ(current_order(), 1234);
  // The toggle adds closed orders to the list, after which the search can reach 900.
  m_->toggle();
  EXPECT_TRUE(m_->all_orders());
  EXPECT_EQ(current_order(), 1234) << "the toggle keeps the order";
  m_->search("900");
  EXPECT_EQ(current_order(), 900);
  EXPECT_FALSE(m_->order().open);
}

TEST_F(SerRezModelTest, TheCarServicesTablesAreOpenedAgainOverTheProductions) {
  ASSERT_TRUE(make_production_database(cx_, dir_.path() / "jux"));
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  // Makes sure that the production's empty table really has replaced the orders, so that finding
  // 1234 afterwards proves a reopening.
  ASSERT_EQ(s().reccount("ZLC"), 0u) << "the production's orders";
  ASSERT_TRUE(m_->open(1));
  EXPECT_EQ(current_order(), 1234);
  // The tables are taken away a second time while the model is open; activation has to bring back
  // both the tables and the current order.
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  m_->activated();
  EXPECT_EQ(current_order(), 1234) << "again on the window's activation";
}

TEST_F(SerRezModelTest, TheBuyersOpenOrderLinesAreOfferedOncePerOrder) {
  // replace() writes to the current record, so the order is sought first. Goods reserved by an
  // open customer order of the same buyer, 500, are what the offer is about.
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(1234, 6))));
  s().replace("ZLC", {{"nabywca", Value(500)}});
  ASSERT_TRUE(s().append_blank("ZMP_O"));
  s().replace("ZMP_O", {{"kontrahent", Value(500)}, {"indeks", Value(7)}, {"ilosc", Value(1.0)}});
  ASSERT_TRUE(trade::seek_in(s(), "ZMP_O", 2, Value(text::str(500, 6) + " ")));
  ASSERT_TRUE(m_->open(1));
  EXPECT_EQ(m_->order().nabywca, 500);
  EXPECT_TRUE(m_->order().customer_orders);
  // Taking the offer uses it up. Activation loads the order again but must not renew the offer, or
  // the user would be asked each time the window gets the focus.
  EXPECT_TRUE(m_->take_offer());
  EXPECT_FALSE(m_->take_offer()) << "once";
  m_->activated();
  EXPECT_FALSE(m_->take_offer()) << "not again for the same order";
  m_->search("1500");
  EXPECT_FALSE(m_->order().customer_orders);
  EXPECT_FALSE(m_->take_offer());
}

TEST_F(SerRezModelTest, AShortVinIsCorrectedIntoTheVehicle) {
  ASSERT_TRUE(s().append_blank("MAIN"));
  // Position 42 ties the vehicle to order 1234. Its number has 6 characters, too few for a VIN,
  // which enables the correction; the new one has the full 17.
  s().replace("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value("TMB123")}});
  ASSERT_TRUE(m_->open(1));
  m_->search("1234");
  EXPECT_TRUE(m_->order().vin_fix) << "\"kor.\" enabled";
  m_->save_vin("TMBJJ7NJ5KZ123456");
  EXPECT_FALSE(m_->order().vin_fix);
  ASSERT_TRUE(trade::seek_in(s(), "MAIN", 7, Value(text::str(42, 6))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "MAIN", "nr_nadwoz")), "TMBJJ7NJ5KZ123456");
}

TEST_F(SerRezModelTest, ABlockedServiceKeepsTheList) {
  // An empty file with this name is enough to block service 5.
  std::ofstream(dir_.path() / "BLOK.5") << "";
  ASSERT_TRUE(m_->open(1));
  EXPECT_FALSE(m_->choose_service(5));
  // A refused choice leaves the previous service and its list in place.
  EXPECT_EQ(m_->chosen_service(), 9);
}

TEST_F(SerRezModelTest, AnEightCharacterCodeFindsTheOrderInside) {
  ASSERT_TRUE(m_->open(1));
  struct Case {
    const char* typed;
    double found;
  } cases[] = {{"X0015009", 1500}, {"1234", 1234}, {" 1500 ", 1500}, {"77", 0}, {"0012340", 0}};
  for (const Case& c : cases) {
    m_->search(c.typed);
    EXPECT_EQ(current_order(), c.found) << c.typed;
  }
}

TEST_F(SerRezModelTest, LoadingAnOrderDropsItsEmptyLines) {
  line(1234, 42, 7, {{"ilosc", Value(2.0)}, {"rezerwacja", Value(2.0)}});
  // This line has no quantity at all, so loading removes it from the list and marks its record in
  // REZ as deleted.
  const uint32_t empty = line(1234, 42, 8);
  line(1234, 42, 9, {{"ilosc", Value(2.0)}, {"gotowe", Value(2.0)}});
  ASSERT_TRUE(m_->open(1));
  EXPECT_EQ(m_->line_count(), 2u);
  s().go(empty, "REZ");
  EXPECT_TRUE(s().deleted("REZ"));
  s().go_top("RAKT");
  // "W" marks the line whose two pieces are all reserved, "G" the one whose two pieces are all
  // issued.
  EXPECT_EQ(trade::txt(s(), "RAKT", "stat_il"), "W");
  s().skip(1, "RAKT");
  EXPECT_EQ(trade::txt(s(), "RAKT", "stat_il"), "G");
}

TEST_F(SerRezModelTest, ANewLineFromTheGoodsToTheSavedReservation) {
  ASSERT_TRUE(m_->open(1));
  m_->bt_nowy();
  ASSERT_EQ(m_->panel().mode, 'N');
  // Goods come before the quantity, because the proposal needs the available stock: 3 of 5 are
  // reserved and 2 are left to order. Saving returns the panel from mode N to S.
  m_->goods_chosen(7);
  EXPECT_EQ(m_->panel().form.kod_prod, "FILTR-7");
  EXPECT_EQ(m_->panel().form.available, 3);
  m_->quantity_typed(5);
  EXPECT_EQ(m_->panel().form.rezerwacja, 3);
  EXPECT_EQ(m_->panel().to_order, 2);
  EXPECT_EQ(m_->bt_zapisz(), SaveResult::Saved);
  EXPECT_EQ(m_->panel().mode, 'S');
  EXPECT_EQ(m_->line_count(), 1u);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
}

TEST_F(SerRezModelTest, ANewLineOfListedGoodsIsLoggedAsASearch) {
  // Each cursor gets a work area of its own, so that creating SG does not close CEN_ZEW.
  s().select(30001);
  ASSERT_TRUE(s().create_cursor("CEN_ZEW", {{"KOD_PROD", 'C', 20}, {"CENA_D", 'N', 12, 2}}));
  ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "kod", "UPPER(kod_prod)"));
  s().append_blank("CEN_ZEW");
  // The product code has to match that of goods 7, which makes them listed goods.
  s().replace("CEN_ZEW", {{"kod_prod", Value("FILTR-7")}});
  s().select(30002);
  ASSERT_TRUE(s().create_cursor("SG", {{"KOD_PROD", 'C', 20},
                                       {"MAGAZYN", 'N', 2},
                                       {"TYP_ZAP", 'C', 1},
                                       {"USER", 'C', 4},
                                       {"TIME_REJ", 'T', 8},
                                       {"STAN", 'N', 12, 3},
                                       {"ILOSC", 'N', 12, 3},
                                       {"STATUS", 'C', 2}}));
  ASSERT_TRUE(m_->open(1));
  m_->bt_nowy();
  m_->goods_chosen(7);
  m_->quantity_typed(5);
  ASSERT_EQ(m_->bt_zapisz(), SaveResult::Saved);
  // Choosing the goods, typing the quantity and saving together leave a single log entry.
  ASSERT_EQ(s().reccount("SG"), 1u);
  s().go_top("SG");
  EXPECT_EQ(trade::txt(s(), "SG", "status"), "NO") << "5 asked, 3 available";
  EXPECT_EQ(trade::txt(s(), "SG", "typ_zap"), "S");
  EXPECT_EQ(trade::num(s(), "SG", "stan"), 3);
}

TEST_F(SerRezModelTest, ACostEstimateProposesNothingWhenTheQuantityIsTyped) {
  ASSERT_TRUE(m_->open(1));
  // The type of order 1500 is K, so the panel proposes no reservation although three pieces are
  // available.
  m_->search("1500");
  m_->bt_nowy();
  m_->goods_chosen(7);
  m_->quantity_typed(5);
  EXPECT_EQ(m_->panel().form.rezerwacja, 0);
}

TEST_F(SerRezModelTest, KitsCountAsNoChoice) {
  goods(8, {{"zestaw", Value("Z")}});
  ASSERT_TRUE(m_->open(1));
  m_->bt_nowy();
  m_->goods_chosen(8);
  // Choosing a kit leaves the panel with index 0, as if no goods had been picked.
  EXPECT_EQ(m_->panel().form.indeks, 0);
  EXPECT_EQ(m_->panel().unit, "szt.");
}

TEST_F(SerRezModelTest, ThePriceTypeIsWrittenIntoTheOrder) {
  ASSERT_TRUE(m_->open(1));
  EXPECT_EQ(m_->order().price_type, "D");
  // The price type goes to two places: the order's record and the variable glob_cen.
  m_->set_price_type("3");
  s().go_top("ZLC");
  s().seek(*s().area("ZLC"), Value(text::str(1234, 6)));
  EXPECT_EQ(trade::txt(s(), "ZLC", "kod_ceny"), "3");
  EXPECT_EQ(trade::var_text(cx_, "glob_cen"), "3");
}

TEST_F(SerRezModelTest, SwitchingTheWarehouseBindsTheLinesToIt) {
  // The line belongs to warehouse 1, so after the switch to 2 it can be seen but not corrected.
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  ASSERT_TRUE(m_->open(1));
  ASSERT_TRUE(m_->show_warehouse(2));
  EXPECT_EQ(m_->warehouse(), 2);
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 2);
  // The step only returns the neighbouring number, going round from 2 to 1. The refusal that
  // follows shows that warehouse 2 is still the current one.
  EXPECT_EQ(m_->step_warehouse(1), 1);
  EXPECT_FALSE(m_->bt_popraw());
  EXPECT_EQ(last_text(), "Najpierw zmień magazyn na właściwy czyli na magazyn nr:  1");
  EXPECT_EQ(rez(rec, "ilosc"), 2);
}

}  // namespace
}  // namespace qel::service::testing
