// The document's currency: the rate table dated before the source invoice,
// the warning without a date, the table kept in the header, the costs in
// both currencies, and the PW. rescale applied once per value typed.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// The year is fixed at 2024 and the result dereferenced unchecked, so the month and day must form
// a real date.
Date day(int m, int d) {
  return *Date::from_ymd(2024, m, d);
}

// A foreign supplier and three EUR tables, entered out of date order: taking the last record would
// give 4.29 where the newest table has 4.32, so the lookup has to go by date.
class CurrencyTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123, "U");
    for (auto [d, table, rate] : {std::tuple{day(3, 8), "047/A/NBP/2024", 4.31},
                                  std::tuple{day(3, 11), "048/A/NBP/2024", 4.32},
                                  std::tuple{day(3, 4), "044/A/NBP/2024", 4.29}}) {
      ASSERT_TRUE(s().append_blank("TAB_KUR"));
      s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                              {"data", Value(d)},
                              {"tabela", Value(table)},
                              {"kurs_sr", Value(rate)}});
    }
    start("PZ.", 123);
    // A marker in the remarks: it is still there whenever the lookup wrote nothing.
    d().set("pole_uwagi", Value("bez zmian"));
  }
  std::vector<double> nums(const char* field) {
    std::vector<double> out;
    for (const Value& v : column("DOK", field)) out.push_back(v.number());
    return out;
  }
};

// The table must be older than the invoice, not of the same day: for 11 March it is that of 8
// March, and for 4 March there is none and the rate is 0. PLN is 1 without a table, and an
// incomplete code gives 0.
TEST_F(CurrencyTest, TheRateIsThatOfTheTableBeforeTheInvoice) {
  struct Case {
    const char* code;
    Date invoice;
    // A typed code also adds the rate to the remarks, but only when there is an invoice date;
    // compare the second and third rows.
    bool typed;
    double rate;
    const char* remarks;
  } cases[] = {
      {"EUR", day(3, 11), false, 4.31, "Tabela nr: 047/A/NBP/2024 z dnia: 2024.03.08"},
      {"EUR", day(3, 11), true, 4.31,
       "Tabela nr: 047/A/NBP/2024 z dnia: 2024.03.08 kurs EUR 4.310000zł"},
      {"EUR", Date(), true, 4.32, "Tabela nr: 048/A/NBP/2024 z dnia: 2024.03.11"},
      {"EUR", day(3, 4), false, 0, "bez zmian"},  // no table before the date
      {"PLN", day(3, 11), false, 1, "bez zmian"},
      {"EU ", day(3, 11), false, 0, "bez zmian"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.code) + (k.invoice.empty() ? " no date" : ""));
    // Remarks and table are reset on each pass, so text from the case before cannot satisfy this
    // one.
    d().set("pole_uwagi", Value("bez zmian"));
    d().set("pole_tab", Value(std::string()));
    d().set("pole_datas", Value(k.invoice));
    d().set("pole_waluta", Value(std::string(k.code)));
    d().rate_lookup(k.typed);
    EXPECT_DOUBLE_EQ(d().num("pole_kurs"), k.rate);
    EXPECT_EQ(d().text("pole_uwagi"), k.remarks);
    EXPECT_EQ(d().c("lab_kd").caption, k.code);
    EXPECT_EQ(d().c("lab_info").visible, k.invoice.empty());
    // The warning hides itself after a delay; moving the test clock on runs it out without a real
    // wait.
    clock_->advance(3000);
    EXPECT_FALSE(d().c("lab_info").visible);
  }
}

// The button brings the rate of 8 March, the cost typed in EUR is converted with it, and leaving
// the field stores both amounts. The table, its date and the rate must still be in the header
// variables after that.
TEST_F(CurrencyTest, AButtonsRateAndTableStayInTheHeaderThroughACostField) {
  d().set("pole_datas", Value(day(3, 11)));
  EXPECT_TRUE(d().c("bt_w1").enabled);  // a foreign supplier's line entry is open
  EXPECT_EQ(d().c("bt_w1").caption, "EUR");
  d().currency_button(1);
  d().set("pole_koszt1", Value(50.0));
  d().koszt1_typed();
  EXPECT_DOUBLE_EQ(d().num("pole_koszt2"), 215.5);  // 50 x 4.31
  EXPECT_TRUE(d().flag("ch_koszt"));
  d().koszt_left(1);
  EXPECT_EQ(var("mm_koszt"), 215.5);
  EXPECT_EQ(var("mm_koszt_dew"), 50);
  d().read_header();
  EXPECT_EQ(cx_.vars->get("mm_tab").text().substr(0, 14), "047/A/NBP/2024");
  EXPECT_EQ(cx_.vars->get("mm_tabd").date(), day(3, 8));
  EXPECT_EQ(cx_.vars->get("mm_kurs2").number(), 4.31);
}

TEST_F(CurrencyTest, CostsConvertBothWaysAndZeroHidesTheIndicator) {
  d().set("pole_kurs", Value(4.3));
  d().set("pole_koszt1", Value(50.0));
  d().koszt1_typed();
  EXPECT_DOUBLE_EQ(d().num("pole_koszt2"), 215.0);
  d().set("pole_koszt2", Value(215.0));
  // Emptied first, so the 50 below can only come from 215 / 4.3.
  d().set("pole_koszt1", Value(0.0));
  d().koszt2_typed();
  EXPECT_DOUBLE_EQ(d().num("pole_koszt1"), 50.0);
  EXPECT_TRUE(d().c("ch_koszt").visible);
  d().set("pole_koszt2", Value(0.0));
  d().koszt2_typed();
  EXPECT_FALSE(d().flag("ch_koszt"));
  EXPECT_FALSE(d().c("ch_koszt").visible);
}

// The lines are worth 2 x 150 + 100 = 400, so a cost of 100 raises each price by a quarter, to
// 187.5 and 125. Esc from the VAT panel puts the old prices back.
TEST_F(CurrencyTest, CostsLeftInTheFieldAreSpreadByValueAtRegistration) {
  d().set("pole_dok", Value("FV 1/24"));
  d().set("pole_datas", Value(cx_.clock().today()));
  d().set("pole_termin", Value(cx_.clock().today()));
  d().c("lab_forma").caption = "PRZELEW";
  goods(7);
  goods(8);
  line(7, 2, 150);
  line(8, 1, 100);
  d().set("pole_koszt2", Value(100.0));
  d().koszt2_typed();
  d().koszt_left(2);
  d().bt_rej_dok();
  // The spread prices are there once the panel is open; if registration stopped earlier, the
  // message shown says why.
  ASSERT_TRUE(d().vat_panel) << last_text();
  EXPECT_EQ(nums("cenar"), (std::vector<double>{187.5, 125.0}));
  d().bt_esc();
  EXPECT_EQ(nums("cenar"), (std::vector<double>{150.0, 100.0}));
}

// A foreign line keeps its price before the discount in cenar; the costs
// go onto the price paid, so the posted cost keeps the discount.
TEST_F(CurrencyTest, CostsOnADiscountedForeignLineKeepTheDiscount) {
  d().set("pole_dok", Value("FV 2/24"));
  d().set("pole_datas", Value(cx_.clock().today()));
  d().set("pole_termin", Value(cx_.clock().today()));
  d().c("lab_forma").caption = "PRZELEW";
  goods(7);
  d().set("pole_waluta", Value("EUR"));
  d().set("pole_cenat", Value(10.0));
  d().set("pole_cenar2", Value(45.15));
  // 45.15 less 10 % is 40.635, the price paid. The cost of 20 over 2 pieces adds 10 to that,
  // giving 50.635 and not 55.15.
  line(7, 2, 40.635);
  EXPECT_EQ(nums("cenar"), (std::vector<double>{45.15}));
  d().set("pole_koszt2", Value(20.0));
  d().koszt2_typed();
  d().koszt_left(2);
  d().bt_rej_dok();
  ASSERT_TRUE(d().vat_panel) << last_text();
  EXPECT_EQ(nums("cenar"), (std::vector<double>{50.635}));
  EXPECT_EQ(nums("cenaz"), (std::vector<double>{40.635}));
  // Until this second step only cenar carries the cost; cenaz takes it over when the registration
  // is confirmed.
  d().bt_rej2();
  EXPECT_EQ(nums("cenaz"), (std::vector<double>{50.635}));
}

// On a PW. the second cost field is a percentage: 110 turns 10 into 11 and 3.3333 into 3.6666,
// kept to four decimals. Typing arms the rescale and leaving the field applies it, so leaving
// again changes nothing.
TEST_F(CurrencyTest, APwRescaleAppliesOncePerValueTyped) {
  category("PW", 5, "Produkcja");
  start("PW.", 5);
  goods(7);
  goods(8);
  line(7, 1, 10);
  line(8, 1, 3.3333);
  // The fields are hidden on a PW. until the right click on its lines.
  EXPECT_FALSE(d().c("pole_koszt2").visible);
  d().grid_right_click();
  EXPECT_TRUE(d().c("pole_koszt2").visible);
  EXPECT_TRUE(d().c("pole_koszt1").visible);
  EXPECT_EQ(d().c("lab_koszt").caption, "Przelicz ceny (%)");
  EXPECT_EQ(d().focus, "pole_koszt2");
  d().set("pole_koszt2", Value(110.0));
  d().koszt2_typed();
  EXPECT_FALSE(d().c("ch_koszt").visible);
  d().koszt_left(2);
  EXPECT_EQ(nums("cenaz"), (std::vector<double>{11.0, 3.6666}));
  EXPECT_EQ(nums("cenar"), (std::vector<double>{11.0, 3.6666}));
  d().koszt_left(2);  // left again without typing: not 121 %
  EXPECT_EQ(nums("cenaz"), (std::vector<double>{11.0, 3.6666}));
}

}  // namespace
}  // namespace qel::stock::testing
