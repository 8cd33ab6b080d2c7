// Transfer lines taken from a customer's open orders: what stock allows,
// the reservation passed to the line, the unreserved part only taken from
// available stock, services and kits with their components.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

class OrderLinesTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    category("MM", 7, "Przesunięcia");
    // Answers at once where the real picker would wait for a user: it marks each offered row as
    // chosen and returns true. The arguments are kept, so a test can see how the picker was
    // called, or that it was not.
    cx_.registry().add("pok_zam", [this](Context& cx, std::vector<Value>& a) {
      picker_args = a;
      for (uint32_t r = 1; r <= s().reccount("ROBZ"); ++r) {
        s().go(r, "ROBZ");
        s().replace("ROBZ", {{"subkonto", Value(1)}});
      }
      cx.vars->set("glob_rej", Value(-1));
      return Value(true);
    });
  }
  // What is still open is qty less done, and the part of it without a reservation is that less
  // reserved: 10, 4 and 3 leave 6 open, 3 of them unreserved.
  void order(double ind, double qty, double done, double reserved, const std::string& note = "") {
    ASSERT_TRUE(s().append_blank("ZMP_O"));
    s().replace("ZMP_O", {{"indeks", Value(ind, 0)},
                          {"ilosc", Value(qty)},
                          {"realizacja", Value(done)},
                          {"rezerwacja", Value(reserved)},
                          {"kontrahent", Value(500)},
                          {"num_ewid", Value(1)},
                          {"data", Value(*Date::from_ymd(2024, 1, 10))},
                          {"komentarz", Value(note)}});
  }
  void open_transfer() {
    start("MM-", 7);
    d().set("pole_rktr", Value(500.0, 0));
  }
  // A transfer already begun is used as it stands, so a test may open one itself and change the
  // stock before taking.
  void take() {
    if (d().text("pole_typ") != "MM-") open_transfer();
    d().bt_zam();
  }
  std::vector<Value> picker_args;
};

TEST_F(OrderLinesTest, TheQuantityIsWhatStockAllowsAndTheReservationPassesOn) {
  struct Case {
    const char* name;
    double reserved, stan, stan_dp;
    // The quantity is the least of the open part, stan_dp plus the reservation, and stan. First
    // case: 6, 2 + 3 and 20 give 5. Second: 6, 13 and 20 give 6, so stan_dp falls by 3 to 7.
    // Third: 10, 13 and 5 give 5, all from the reservation of 8, which keeps 3.
    double qty, reservation_left, stan_dp_left;
  } cases[] = {
      {"available 2 plus its 3", 3, 20, 2, 5, 0, 0},
      {"available 10: only the unreserved 3 taken", 3, 20, 10, 6, 0, 7},
      {"reserved 8, book stock 5", 8, 5, 5, 5, 3, 5},
  };
  goods(7, {{"nazwa", Value("Filtr")}});
  card(7);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    open_transfer();  // the document before gives its reservations back first
    // The stock is set after the transfer is opened, since the reservations given back there would
    // otherwise change these figures.
    ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
    // stan_wz is kept well above stan, so a limit read from it would show: 20 in the third case
    // would let 10 through.
    s().replace(
        "MG",
        {{"stan", Value(k.stan)}, {"stan_dp", Value(k.stan_dp)}, {"stan_wz", Value(k.stan * 4)}});
    const double done = k.reserved == 8 ? 0 : 4;
    order(7, 10, done, k.reserved, "pilne");
    take();
    ASSERT_EQ(lines(), 1u);
    s().go_top("DOK");
    EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "ilosc"), k.qty);
    EXPECT_EQ(trade::txt(s(), "DOK", "src_zam"), "ZM");
    EXPECT_EQ(trade::txt(s(), "DOK", "koment").substr(0, 5), "pilne");
    // The line remembers its order line by record number, here the last one appended.
    EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "rek_part"), s().reccount("ZMP_O"));
    s().go(s().reccount("ZMP_O"), "ZMP_O");
    EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "rezerwacja"), k.reservation_left);
    EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), k.stan_dp_left);
    ASSERT_TRUE(s().replace("ZMP_O", {{"status", Value("R")}}));  // out of the next case
  }
  ASSERT_EQ(picker_args.size(), 2u);
  EXPECT_EQ(picker_args[0].text(), "ZM");
  EXPECT_EQ(picker_args[1].number(), 500);
  EXPECT_FALSE(trade::is_open(s(), "ROBZ"));
}

TEST_F(OrderLinesTest, AKitOfComponentsBringsItsComponentLines) {
  goods(20, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  goods(21);
  goods(22);
  card(21, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}});
  card(22, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}});
  // Each kit takes 2 of item 21 and 1 of item 22, so 3 kits need 6 and 3, leaving 4 and 7 of the
  // 10 available.
  for (auto [part, per] : {std::pair{21.0, 2.0}, std::pair{22.0, 1.0}}) {
    ASSERT_TRUE(s().append_blank("ZS"));
    s().replace("ZS",
                {{"indeks", Value(20, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(per)}});
  }
  order(20, 3, 0, 0);
  take();
  std::vector<double> qty, ind;
  std::vector<std::string> status;
  for (const Value& v : column("DOK", "ilosc")) qty.push_back(v.number());
  for (const Value& v : column("DOK", "indeks")) ind.push_back(v.number());
  for (const Value& v : column("DOK", "status")) status.push_back(v.text());
  EXPECT_EQ(ind, (std::vector<double>{20, 21, 22}));
  EXPECT_EQ(qty, (std::vector<double>{3, 6, 3}));
  // K marks the kit's own line, E the lines of its components, which follow it.
  EXPECT_EQ(status, (std::vector<std::string>{"K", "E", "E"}));
  EXPECT_DOUBLE_EQ(mg(21, "stan_dp"), 4);
  EXPECT_DOUBLE_EQ(mg(22, "stan_dp"), 7);
}

TEST_F(OrderLinesTest, NoOpenLineTellsSoAndNoCustomerDisablesTheButton) {
  goods(7);
  // Ordered 5 and delivered 5, so nothing is open.
  order(7, 5, 5, 0);
  take();
  EXPECT_EQ(last_text(),
            "Ten kontrahent nie ma zarejestrowanych żadnych niezrealizowanych zamówień...");
  EXPECT_EQ(lines(), 0u);
  d().set("pole_rktr", Value(0.0));
  d().bt_zam();
  EXPECT_FALSE(d().c("bt_zam").enabled);
  // Neither press got as far as the picker.
  EXPECT_TRUE(picker_args.empty());
}

}  // namespace
}  // namespace qel::stock::testing
