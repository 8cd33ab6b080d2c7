// Orders ready for sale: the analysis closes realised positions and stamps
// ready orders once, the automatic reservation takes what the card has
// free, the shipping list prints covered positions with book stock and
// stamps them only once it went out; the window through its controls.
#include "sales/options/ready_orders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "orders_fixture.h"
#include "platform/ui/grid_view.h"
#include "sales/options/ask_zgot_window.h"

namespace qel::sales {
namespace {

class ReadyOrders : public testing::OrdersTest {
 protected:
  Value sms_ready(double ewid) {
    for (bool m = s().go_top("ZMA_O"); m && !s().eof("ZMA_O"); m = s().skip(1, "ZMA_O"))
      if (trade::num(s(), "ZMA_O", "num_ewid") == ewid)
        return trade::val(s(), "ZMA_O", "sms_ready");
    return Value();
  }
  bool stamped_order(double ewid) {
    const Value v = sms_ready(ewid);
    return v.is_datetime() && !v.datetime().empty();
  }
};

TEST_F(ReadyOrders, AnalysisClosesRealisedPositionsAndStampsReadyOrdersOnce) {
  for (double k : {7.0, 8.0, 9.0}) customer(k);
  stock(101, 50, 50);
  header(1, 501);
  header(2, 502);
  header(3, 503);
  const uint32_t done = position(7, 101, 5, 5, 0, 1);  // only position, realised: 0/0, closed
  const uint32_t covered = position(8, 101, 4, 0, 4, 2);
  const uint32_t short_ = position(8, 101, 6, 0, 2, 2);
  position(9, 101, 3, 0, 3, 3);
  position(9, 101, 2, 2, 0, 3);  // realised: closed by the same analysis, so order 3 never stamps
  analyse_orders(cx_);
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:0/0", "8:2/1", "9:1/1"}));
  EXPECT_EQ(status(done), "R");
  EXPECT_EQ(status(covered), " ");
  EXPECT_FALSE(stamped_order(2));
  EXPECT_FALSE(stamped_order(3));
  EXPECT_NE(last_text().find("analizuję kartotekę zamówień"), std::string::npos);
  s().go(short_, "ZMP_O");
  s().replace("ZMP_O", {{"rezerwacja", Value(6, 3)}});
  analyse_orders(cx_);
  ASSERT_TRUE(stamped_order(2));
  const DateTime first = sms_ready(2).datetime();
  clock_->set(*DateTime::from_parts(2024, 5, 7, 8, 0, 0));
  analyse_orders(cx_);
  EXPECT_EQ(sms_ready(2).datetime(), first);
}

// An order is ready when every position it has (whoever's, whatever its
// status) is open and covered; a deleted position counts for nothing.
TEST_F(ReadyOrders, OrderReadyOnlyWhenEveryPositionOfItIsOpenAndCovered) {
  for (double k : {7.0, 8.0}) customer(k);
  struct Case {
    double ewid;
    bool ready;
  };
  const std::vector<Case> cases = {{1, true}, {2, false}, {3, true}, {4, false}, {5, false}};
  for (const Case& c : cases) header(c.ewid, 500 + c.ewid);
  position(7, 101, 2, 0, 2, 1);
  position(7, 102, 3, 1, 2, 1);
  position(7, 101, 2, 0, 2, 2);
  position(7, 102, 2, 0, 2, 2, {{"status", Value("R")}});  // closed before
  position(7, 101, 2, 0, 2, 3);
  position(7, 102, 5, 0, 1, 3);
  s().delete_record("ZMP_O");
  position(7, 101, 2, 0, 2, 4);
  position(8, 102, 5, 0, 1, 4);  // the same order, another customer's position short
  position(8, 101, 2, 0, 2, 5);
  position(8, 102, 0.3, 0.1, 0.1, 5);  // short by a tenth
  analyse_orders(cx_);
  for (const Case& c : cases) EXPECT_EQ(stamped_order(c.ewid), c.ready) << "order " << c.ewid;
}

// Customers in code order, each one's positions in the order of the
// positions' customer tag (goods index), whatever order the file holds
// them in: the records closed (RT) and the orders noted (ZMS) come so; a
// deleted position or one closed before counts for nothing.
TEST_F(ReadyOrders, AnalysisGoesThroughEachCustomersPositionsInTheTagsOrder) {
  for (double k : {7.0, 8.0}) customer(k);
  const uint32_t late = position(8, 300, 2, 2, 0, 1);
  position(8, 200, 3, 0, 3, 5);
  const uint32_t early = position(8, 100, 1, 1, 0, 1);
  position(8, 150, 3, 0, 3, 4);
  position(8, 120, 3, 0, 3, 9, {{"status", Value("R")}});
  position(7, 60, 1, 1, 0, 2);
  s().delete_record("ZMP_O");
  const uint32_t own = position(7, 50, 1, 1, 0, 2);
  position(7, 70, 2, 0, 2, 6);
  analyse_orders(cx_);
  EXPECT_EQ(listed(), (std::vector<std::string>{"7:1/1", "8:2/2"}));
  std::vector<double> closed, noted;
  for (bool m = s().go_top("RT"); m && !s().eof("RT"); m = s().skip(1, "RT"))
    closed.push_back(trade::num(s(), "RT", "rekord"));
  for (bool m = s().go_top("ZMS"); m && !s().eof("ZMS"); m = s().skip(1, "ZMS"))
    noted.push_back(trade::num(s(), "ZMS", "num_ewid"));
  EXPECT_EQ(closed, (std::vector<double>{double(own), double(early), double(late)}));
  EXPECT_EQ(noted, (std::vector<double>{6, 4, 5}));
}

TEST_F(ReadyOrders, AutomaticReservationTakesWhatTheCardHasFree) {
  struct Case {
    double stan, stan_dp, missing_rez, expect;
  } cases[] = {{3, 3, 0, 3}, {8, 8, 0, 5}, {3, 5, 0, 3}, {9, 2, 0, 2}, {8, 8, 2, 3}, {0, 0, 0, 0}};
  double ind = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(ind);
    customer(++ind);
    stock(ind, c.stan, c.stan_dp);
    const uint32_t p = position(ind, ind, 5, 0, c.missing_rez, ind);
    analyse_orders(cx_);
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(auto_reservations(cx_));
    EXPECT_EQ(field(p, "rezerwacja"), c.missing_rez + c.expect);
    EXPECT_EQ(mg(ind, "stan_dp"), c.stan_dp - c.expect);
  }
  dialogs_->answer(ui::Answer::No);
  const auto before = rows("ZMP_O");
  EXPECT_FALSE(auto_reservations(cx_));
  EXPECT_EQ(rows("ZMP_O"), before);
}

TEST_F(ReadyOrders, ShippingListPrintsCoveredStockAndStampsWhatWentOut) {
  customer(7);
  customer(8);
  stock(101, 10, 0, "B-02");
  stock(102, 0, 0);  // reserved, but no book stock
  stock(103, 2, 0, "A-01");
  header(1, 77);
  const uint32_t a = position(7, 101, 4, 0, 4, 1);
  const uint32_t none = position(7, 102, 2, 0, 2, 1);
  const uint32_t c = position(8, 103, 5, 0, 5, 1);  // 2 in stock: 2 on the list
  analyse_orders(cx_);
  // The printer dialog cancelled: nothing stamped, the next list offers them again.
  dialogs_->cancel();
  EXPECT_FALSE(shipping_list(cx_, 0, true));
  EXPECT_FALSE(stamped(a));
  const auto pdf = dir_ / "lista.pdf";
  ASSERT_TRUE(shipping_list(cx_, 0, true, pdf));
  const std::string out = pdf_text(pdf);
  EXPECT_NE(out.find("KP-101"), std::string::npos) << out;
  EXPECT_NE(out.find("zam.77 z dn.2024.05.02"), std::string::npos) << out;
  EXPECT_NE(out.find("2.000 szt"), std::string::npos) << out;
  EXPECT_EQ(out.find("KP-102"), std::string::npos) << out;
  EXPECT_LT(out.find("[000007]"), out.find("[000008]")) << out;
  EXPECT_TRUE(stamped(a));
  EXPECT_TRUE(stamped(c));
  EXPECT_FALSE(stamped(none));
  // A second list of positions not printed before: only the one added since.
  stock(104, 5, 0);
  position(7, 104, 1, 0, 1, 1);
  const auto second = dir_ / "lista2.pdf";
  ASSERT_TRUE(shipping_list(cx_, 0, true, second));
  const std::string out2 = pdf_text(second);
  EXPECT_NE(out2.find("KP-104"), std::string::npos) << out2;
  EXPECT_EQ(out2.find("KP-101"), std::string::npos) << out2;
  EXPECT_FALSE(shipping_list(cx_, 0, true, dir_ / "lista3.pdf"));
  EXPECT_EQ(last_text(), "Brak nowych rezerwacji - nie ma nic do drukowania...");
  // Without the box every covered position prints again, of one customer only here.
  const auto all = dir_ / "lista4.pdf";
  ASSERT_TRUE(shipping_list(cx_, 8, false, all));
  const std::string out4 = pdf_text(all);
  EXPECT_NE(out4.find("KP-103"), std::string::npos) << out4;
  EXPECT_EQ(out4.find("KP-101"), std::string::npos) << out4;
}

TEST_F(ReadyOrders, WindowChoosesTheCustomerIntoGlobOdb) {
  customer(7);
  customer(8);
  stock(101, 10, 10);
  position(7, 101, 4, 0, 0, 1);
  position(8, 101, 4, 0, 4, 2);
  cx_.vars->set("glob_odb", Value(5));
  {
    AskZgotWindow w(cx_);
    w.open_modal();
    auto* grid = w.findChild<ui::GridView*>("Grid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->grid_model().rowCount(), 2);
    EXPECT_FALSE(w.findChild<QPushButton*>("bt_dr")->isEnabled());
    EXPECT_TRUE(w.findChild<QCheckBox*>("ch_rez")->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>("ch_one")->isChecked());
    grid->go_to_row(1);
    EXPECT_TRUE(w.findChild<QPushButton*>("bt_dr")->isEnabled());
    EXPECT_EQ(w.findChild<ui::GridView*>("Grid2")->grid_model().rowCount(), 1);
    w.findChild<QPushButton*>("bt_end")->click();
  }
  EXPECT_EQ(trade::var_num(cx_, "glob_odb"), 5);
  AskZgotWindow w(cx_);
  w.open_modal();
  w.findChild<ui::GridView*>("Grid1")->go_to_row(1);
  w.findChild<QPushButton*>("Command1")->click();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(trade::var_num(cx_, "glob_odb"), 8);
}

}  // namespace
}  // namespace qel::sales
