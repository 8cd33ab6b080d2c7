// A customer desk day on a verified data folder with the car service beside
// it: an order reserved, topped up and deleted, an advance registered and
// deleted, a vehicle added and seen on the card, and a supplier order
// printed, with the stock cards checked at every step.
#include <QTabWidget>
#include <QTableWidget>

#include "contractors/records/advances.h"
#include "contractors/card/car_service_fixture.h"
#include "contractors/card/new_vehicle.h"
#include "contractors/card/supplier_order_list.h"
#include "contractors/card/vehicles_page.h"
#include "contractors/card/customer_order_list.h"
#include "contractors/card/info_odb_window.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

class Desk : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    customer(7, {{"nazwa_1", Value("Kowalski")}, {"nazwa_2", Value("Adam")}});
    row("DST", {{"kod", Value(12, 0)}, {"nazwa_1", Value("Hurtownia")}});
    for (double ind : {100, 101}) goods(ind, {{"kod_prod", Value("K" + trade::int_text(ind))}});
    card(100, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
    card(101, {{"stan", Value(5)}, {"stan_dp", Value(2)}});
    testing::make_car_service(dir_.path(), {}, {}, {});
    trade::set_var(cx_, "ser_pth", Value("vud"));
  }
  void available(double ind, double v) {
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    s().replace("MG", {{"stan_dp", Value(v, 3)}});
  }
};

TEST_F(Desk, OrdersAdvancesVehicleAndSupplierOrderWithTheStockCardsThroughout) {
  CustomerOrders o(cx_);
  o.fill(7);
  ASSERT_TRUE(o.add_header(o.new_header_defaults()));
  EXPECT_EQ(o.add_line(100, 12, 12), 10);  // no more than the stock
  EXPECT_EQ(mg(100, "stan_dp"), 0);
  EXPECT_EQ(o.add_line(101, 5, 5), 2);
  EXPECT_EQ(mg(101, "stan_dp"), 0);
  available(101, 3);  // a delivery came
  EXPECT_EQ(o.top_up(), 1);
  EXPECT_EQ(mg(101, "stan_dp"), 0);
  EXPECT_EQ(o.top_up(), 0);
  EXPECT_EQ(o.lines()[1].rezerwacja, 5);
  ASSERT_TRUE(o.delete_order());
  EXPECT_EQ(mg(100, "stan_dp"), 10);
  EXPECT_EQ(mg(101, "stan_dp"), 5);
  EXPECT_EQ(mg(100, "stan"), 10);

  NewAdvance a;
  a.data = cx_.clock().today();
  a.kwota = 250;
  EXPECT_EQ(register_advance(cx_, 7, a), "");
  auto adv = customer_advances(cx_, 7);
  ASSERT_EQ(adv.size(), 1u);
  EXPECT_EQ(adv[0].kwota, 250);
  EXPECT_TRUE(delete_advance(cx_, adv[0].rekord));
  EXPECT_TRUE(customer_advances(cx_, 7).empty());

  ASSERT_TRUE(car_service_open(cx_));
  NewVehicle v;
  v.customer = 7;
  v.marka = "Skoda";
  v.model = "Octavia";
  v.vin = "TMBZZZ1Z2Y3456789";
  double nr = 0;
  ASSERT_EQ(save_vehicle(cx_, v, &nr), VehicleSave::Saved);
  EXPECT_EQ(nr, 1);
  {
    InfoOdbWindow card(cx_, 7);
    card.pages()->setCurrentIndex(4);
    ASSERT_EQ(card.card_pages().vehicles->vehicle_list()->rowCount(), 1);
    EXPECT_EQ(card.card_pages().vehicles->vehicle_list()->item(0, 1)->text(), "Skoda");
  }

  SupplierOrders d(cx_);
  d.fill(12);
  ASSERT_TRUE(d.add_header(d.new_header_defaults()));
  ASSERT_TRUE(d.add_line(100, 20, "1"));
  const auto pdf = dir_.path() / "zam_d.pdf";
  ASSERT_TRUE(supplier_order_pdf(cx_, d.headers()[0], d.lines(), pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
  EXPECT_EQ(mg(100, "stan_dp"), 10);  // a supplier order reserves nothing
  EXPECT_EQ(mg(100, "stan"), 10);
}

}  // namespace
}  // namespace qel::contractors
