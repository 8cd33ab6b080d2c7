/*
 * Tests what CustomerOrders does with imported goods: a partner's file filling an empty saved
 * order, a refusal for a blocked tax number and one for a VIN of the wrong length. The fixture
 * first saves an order for customer 10, while the imported rows name customer 11, so the header's
 * customer shows whether the file was taken. After either refusal there must be no order line.
 */
#include <gtest/gtest.h>

#include "orders/customer_orders.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"

namespace qel::orders::testing {
namespace {

class CustomerImportTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    customer(10);
    customer(11, "999-000-11-22");
    stock(100, 5, 8);
    ASSERT_TRUE(save_order(w));
    s().select(0);
    ASSERT_TRUE(s().create_cursor("IMPT", lines_copy_structure(true)));
  }
  void impt(double ktr, double ind, double qty, const std::string& kom) {
    ASSERT_TRUE(s().append_blank("IMPT"));
    s().replace("IMPT", {{"kontrahent", Value(ktr, 0)},
                         {"indeks", Value(ind, 0)},
                         {"ilosc", Value(qty, 3)},
                         {"cenar", Value(4.0, 2)},
                         {"komentarz", Value(kom)}});
  }
  // Built together with the fixture, so its constructor runs before SetUp has added any customer
  // or stock.
  CustomerOrders w{cx_};
  const std::string partner =
      "P-2024/118" + std::string(20, ' ') + "|AAAA|BBBB|2024.02.28|2024.03.20";
};

TEST_F(CustomerImportTest, APartnerFileIntoAnEmptyOrder) {
  impt(11, 100, 6, partner);
  impt(11, 100, 1, partner);
  trade::set_var(cx_, "rob_rez", Value(true));
  w.take_import(true, false);
  const uint32_t r = w.current();
  EXPECT_EQ(field("ZMA_O", r, "kontrahent"), 11);
  s().go(r, "ZMA_O");
  EXPECT_EQ(trade::val(s(), "ZMA_O", "data").date(), day(2024, 2, 28));
  EXPECT_EQ(trade::val(s(), "ZMA_O", "termin").date(), day(2024, 3, 20));
  EXPECT_EQ(text_field("ZMA_O", r, "zam_ktr"), "P-2024/118" + std::string(20, ' '));
  EXPECT_EQ(field("ZMP_O", 1, "rezerwacja"), 5) << "stock 5, available 8, quantity 6";
  EXPECT_EQ(field("ZMP_O", 2, "rezerwacja"), 1) << "of the 3 left available";
  // 8 available less the 5 and the 1 reserved.
  EXPECT_EQ(mg(100, "stan_dp"), 2);
  s().go(1, "ZMP_O");
  EXPECT_EQ(trade::val(s(), "ZMP_O", "data").date(), day(2024, 2, 28)) << "the lines follow";
  EXPECT_EQ(field("ZMP_O", 1, "kontrahent"), 11);
  EXPECT_EQ(field("ZMP_O", 1, "licz_porz"), 0);
}

TEST_F(CustomerImportTest, TheFilesCustomerMeetsTheBlockedTaxNumbers) {
  cx_.vars->declare_array("blok_nip", 5000, 1);
  // Written without dashes, it still matches customer 11's 999-000-11-22.
  cx_.vars->array("blok_nip")->set(1, 1, Value("9990001122"));
  trade::set_var(cx_, "bl_nip", Value(1));
  impt(11, 100, 1, partner);
  w.take_import(true, false);
  EXPECT_EQ(field("ZMA_O", w.current(), "kontrahent"), 10);
  EXPECT_EQ(s().reccount("ZMP_O"), 0u) << "nothing written";
}

TEST_F(CustomerImportTest, TheCatalogueNeedsSeventeenCharacters) {
  w.head.nr_vin = "WVWZZZ1JZXW00000";  // 16
  s().select(0);
  store::FieldDef d;
  store::parse_field_line("KOD_PROD,C,20", d);
  ASSERT_TRUE(s().create_cursor("CEN_ZEW", {d}));
  w.import_epc();
  EXPECT_TRUE(shown("Numer VIN ma niewłaściwą długość... popraw..."));
  EXPECT_EQ(s().reccount("ZMP_O"), 0u);
}

}  // namespace
}  // namespace qel::orders::testing
