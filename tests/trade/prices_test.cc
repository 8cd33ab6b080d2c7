// Prices and rates: every price level from the stock card, the currency list
// at the day's rate, cost-plus customers, special prices in both windows,
// discount groups, the margin text and the currency columns.
#include "trade/documents/prices.h"

#include <gtest/gtest.h>

#include "trade/documents/currency_columns.h"
#include "trade/documents/rates.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The result of from_ymd is dereferenced unchecked, so y, m and d must name a real calendar date.
Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

// Each test starts with no customer chosen, price level D and 5 March 2024 as the working date.
// The prices expected below are worked out from these settings and the three rates in SetUp, so
// changing one of them moves the results of many tests.
class Prices : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A fatal failure here keeps the test body from running, so a missing customer table shows up
    // as this one message.
    ASSERT_TRUE(is_open(s(), "ODB"));
    set_var(cx_, "glob_odb", Value(0));
    set_var(cx_, "glob_cen", Value("D"));
    set_var(cx_, "spec_data", Value(day(2024, 3, 5)));
    // The EUR rates leave gaps on purpose: 2, 3 and 5 March have no row of their own and must find
    // an earlier one.
    rate("EUR", day(2024, 3, 1), 4);
    rate("EUR", day(2024, 3, 4), 4.25);
    rate("USD", day(2024, 2, 1), 3.5);
  }
  // `kurs` is the home price of one unit of `wl`: with 4 for EUR, an amount of 123 becomes 492.
  void rate(const char* wl, Date d, double kurs) {
    row("TAB_KUR", {{"waluta", Value(wl)}, {"data", Value(d)}, {"kurs_sr", Value(kurs)}});
  }
  // Replace fills the record that append_blank has just made current, so the two calls belong
  // together. A failed ASSERT leaves this helper but not the test that called it.
  void row(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }
  // Goods `ind` with VAT 23 and a card: retail 100, wholesale 80, cost 50.
  void priced(double ind, const Fields& more_cn = {}) {
    Fields f = {{"vat", Value(23)}};
    f.insert(f.end(), more_cn.begin(), more_cn.end());
    goods(ind, f);
    // The cost is not stored but comes from stock value over quantity, 500 / 10 = 50. A test that
    // changes `stan` or `stan_wz` changes the cost with it.
    card(ind, {{"cenas", Value(100)},
               {"cenar", Value(80)},
               {"stan", Value(10)},
               {"stan_wz", Value(500)}});
  }
  // Besides adding the record, this makes the customer the current one through glob_odb, so the
  // prices asked for next are that customer's.
  void customer(double kod, const Fields& more = {}) {
    Fields f = {{"kod", Value(kod, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ODB", f);
    set_var(cx_, "glob_odb", Value(kod, 0));
  }
  // The default date has no rate row, so EUR amounts priced without a date use the 4.25 of 4
  // March.
  std::string price(double ind, const char* tp, Date dt = day(2024, 3, 5)) {
    return test_cena(cx_, ind, tp, dt);
  }
  // Right-aligns an expected price to the ten characters test_cena gives: "80.00" gets five blanks
  // in front. The text may not be longer than ten, as the unsigned subtraction would wrap.
  static std::string pic(const char* p) { return std::string(10 - std::string(p).size(), ' ') + p; }
};

// Z shows the cost but leaves the retail price in glob_cenar and 0 in glob_cenab, while X takes
// the cost as the net price: 50 * 1.23 = 61.5. B puts the gross amount in both.
TEST_F(Prices, EveryLevelFromTheStockCard) {
  priced(1);
  struct Case {
    const char* tp;
    const char* price;
    double cenar, cenab;
  } cases[] = {
      {"D", "100.00", 100, 123}, {"H", "80.00", 80, 98.4},  {"R", "100.00", 100, 123},
      {"N", "100.00", 100, 123}, {"5", "100.00", 100, 123}, {"Z", "50.00", 100, 0},
      {"B", "123.00", 123, 123}, {"X", "50.00", 50, 61.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(price(1, c.tp), pic(c.price)) << c.tp;
    // The globals are results of the price call just above, so they have to be read before the
    // next call.
    EXPECT_DOUBLE_EQ(var("glob_cenar"), c.cenar) << c.tp;
    EXPECT_DOUBLE_EQ(var("glob_cenab"), c.cenab) << c.tp;
    EXPECT_EQ(var("glob_cenaz"), 50) << c.tp;
    EXPECT_EQ(var("glob_cenah"), 80) << c.tp;
    EXPECT_EQ(cx_.vars->get("glob_cs").text(), "N") << c.tp;
  }
  // B and M have no price of their own and work from the level in glob_cen. At H that is 80: gross
  // 80 * 1.23 = 98.40, margin (80 - 50) / 80 = 37.5%.
  set_var(cx_, "glob_cen", Value("H"));
  EXPECT_EQ(price(1, "B"), pic("98.40")) << "gross at the level glob_cen";
  EXPECT_EQ(price(1, "M"), "  37.5%") << "margin at the level glob_cen";
}

// Neither card has stock or stock value, so no cost can be divided out: cenaz is taken first, and
// cenad when cenaz is empty. Goods 3 are never created and still give a formatted zero.
TEST_F(Prices, CostFallsBackToAverageThenLastDelivery) {
  goods(1);
  card(1, {{"cenaz", Value(7)}, {"cenad", Value(6)}});
  goods(2);
  card(2, {{"cenad", Value(6)}});
  EXPECT_EQ(price(1, "Z"), pic("7.00"));
  EXPECT_EQ(price(2, "Z"), pic("6.00"));
  EXPECT_EQ(price(2, "M"), "") << "no retail price, no margin";
  EXPECT_EQ(price(3, "Z"), pic("0.00")) << "no card, no currency row";
}

// The margin is a share of the price, not a markup on the cost: 80 / (1 - 0.20) = 100, where a
// markup would give 96. Such goods answer with this price even at Z and M, which otherwise give
// the cost and a percentage.
TEST_F(Prices, FixedPriceByMargin) {
  priced(1, {{"status_1", Value("M")}, {"marza_2", Value(20)}});
  s().replace("MG", {{"stan_wz", Value(800)}});  // cost 80
  for (const char* tp : {"D", "H", "Z", "3", "M"}) EXPECT_EQ(price(1, tp), pic("100.00")) << tp;
  EXPECT_EQ(price(1, "B"), pic("123.00"));
  EXPECT_EQ(var("glob_cenar"), 100);
  EXPECT_EQ(var("glob_cenab"), 123);
}

// Each amount is multiplied by the latest rate not after the date asked for: 100 * 4.25 = 425 on 5
// March, 10 * 3.5 = 35 for USD. Without such a rate the price is 0 and does not fall back to the
// card's 100.
TEST_F(Prices, CurrencyListAtTheDaysRate) {
  struct Case {
    const char* what;
    Fields dew;
    const char* tp;
    Date dt;
    const char* price;
  } cases[] = {
      {"retail in EUR at the rate of the day",
       {{"cenar", Value(123)}, {"waluta", Value("EUR")}},
       "D",
       day(2024, 3, 1),
       "492.00"},
      {"a day without a table takes the earlier one",
       {{"cenar", Value(100)}, {"waluta", Value("EUR")}},
       "D",
       day(2024, 3, 5),
       "425.00"},
      {"before the first table the price is 0",
       {{"cenar", Value(100)}, {"waluta", Value("EUR")}},
       "D",
       day(2024, 2, 1),
       "0.00"},
      {"wholesale in its own currency",
       {{"cenar", Value(100)},
        {"cenah", Value(10)},
        {"waluta", Value("EUR")},
        {"waluta_h", Value("USD")}},
       "H",
       day(2024, 3, 1),
       "35.00"},
      {"retail after the wholesale step",
       {{"cenar", Value(100)},
        {"cenah", Value(10)},
        {"waluta", Value("EUR")},
        {"waluta_h", Value("USD")}},
       "3",
       day(2024, 3, 1),
       "400.00"},
      {"no retail price: the row is ignored, H too",
       {{"cenah", Value(10)}, {"waluta", Value("EUR")}},
       "H",
       day(2024, 3, 1),
       "80.00"},
  };
  // Every case gets goods of its own, so the currency row of one case cannot answer for another.
  double ind = 0;
  for (const Case& c : cases) {
    priced(++ind);
    Fields f = c.dew;
    f.emplace_back("indeks", Value(ind, 0));
    row("DEW", f);
    EXPECT_EQ(price(ind, c.tp, c.dt), pic(c.price)) << c.what;
  }
  // This reads what the last case left behind, so the case with the ignored row has to stay last.
  EXPECT_EQ(var("glob_cenah"), 80) << "an ignored row leaves the card's wholesale price";
}

// The switches are turned on one after another and stay on, so the order of the checks matters.
// Goods 1 have a home price, goods 2 a card without one, goods 3 are exempt (vat -1) and goods 4
// have no card.
TEST_F(Prices, CurrencyListSwitches) {
  goods(1, {{"vat", Value(23)}});
  card(1, {{"cenas", Value(100)}});
  goods(2, {{"vat", Value(23)}});
  card(2);
  goods(3, {{"vat", Value(-1)}});
  goods(4, {{"vat", Value(23)}});  // no stock card
  for (double ind : {1, 2, 3, 4})
    row("DEW", {{"indeks", Value(ind, 0)}, {"cenar", Value(123)}, {"waluta", Value("EUR")}});
  const Date d = day(2024, 3, 1);
  EXPECT_EQ(price(1, "D", d), pic("492.00")) << "the currency list has priority";
  set_var(cx_, "std_ncend", Value("T"));
  EXPECT_EQ(price(1, "D", d), pic("100.00")) << "the home price wins";
  EXPECT_EQ(price(2, "D", d), pic("492.00")) << "a home price of 0 takes the currency price";
  // From here the currency amount counts as gross: 123 * 4 = 492, and 492 / 1.23 = 400 net.
  set_var(cx_, "sstd_dew_br", Value("T"));
  EXPECT_EQ(price(2, "D", d), pic("400.00")) << "gross currency amounts made net";
  EXPECT_EQ(price(3, "D", d), pic("492.00")) << "exempt goods keep the amount";
  EXPECT_EQ(price(4, "Z", d), pic("400.00")) << "level Z without a card";
  set_var(cx_, "wal_cennik", Value("N"));
  EXPECT_EQ(price(2, "D", d), pic("0.00")) << "the table switched off";
}

// A rate holds until a later row replaces it, with no expiry, and 0 means none was found. Codes
// are case-sensitive. The home currency spellings give 1 on any date without a row, but "ZL." is
// not among them here, though a special price accepts it as home currency.
TEST_F(Prices, Rates) {
  struct Case {
    const char* wl;
    Date dt;
    double rate;
  } cases[] = {
      {"EUR", day(2024, 3, 4), 4.25}, {"EUR", day(2024, 3, 3), 4},   {"EUR", day(2024, 2, 29), 0},
      {"EUR", day(2025, 1, 1), 4.25}, {"USD", day(2024, 3, 3), 3.5}, {"eur", day(2024, 3, 4), 0},
      {"GBP", day(2024, 3, 4), 0},    {"PLN", day(2000, 1, 1), 1},   {" zł", day(2000, 1, 1), 1},
      {"ZLP", day(2000, 1, 1), 1},    {"ZŁ", day(2000, 1, 1), 1},    {"ZL.", day(2000, 1, 1), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ask_krs(cx_, c.wl, c.dt), c.rate) << c.wl;
  EXPECT_EQ(ask_krs(cx_, "EUR"), 4.25) << "today by default";
}

// The price is the cost plus nrz_prc percent, 50 * 1.10 = 55, whatever the level. The goods also
// fall in a discount group with 10% at level 3; that level still gives 55, so the discount is not
// taken off as well.
TEST_F(Prices, CostPlusCustomer) {
  priced(1, {{"uzup", Value("  3")}});
  row("RAB_GR", {{"kontrahent", Value(0)}, {"indeks", Value(3)}, {"grupa_3", Value(10)}});
  customer(12, {{"nrz_use", Value("T")}, {"nrz_prc", Value(10)}});
  for (const char* tp : {"D", "H", "R", "N", "3"}) {
    EXPECT_EQ(price(1, tp), pic("55.00")) << tp;
    EXPECT_EQ(cx_.vars->get("glob_cs").text(), "T") << tp;
    EXPECT_EQ(var("glob_cenas"), 55) << tp;
  }
  EXPECT_EQ(price(1, "Z"), pic("50.00")) << "cost level returns before customer prices";
  // The gross price starts from the customer's price, not from the card: 55 * 1.23 = 67.65.
  EXPECT_EQ(price(1, "B"), pic("67.65"));
}

// The working date, 5 March, lies between `before` and `after`, while a window starting `tomorrow`
// is not open yet. Amounts in EUR use the 4.25 rate: 20 * 4.25 = 85.
TEST_F(Prices, SpecialPricesInBothWindows) {
  const Date before = day(2024, 3, 1), after = day(2024, 3, 31), tomorrow = day(2024, 3, 6);
  struct Case {
    const char* what;
    Fields cs;
    const char* tp;
    const char* price;
    bool customer;
  } cases[] = {
      {"window 1",
       {{"cenas", Value(90)}, {"data_str", Value(before)}, {"data_waz", Value(after)}},
       "D",
       "90.00",
       true},
      {"window 2 wins when both cover",
       {{"cenas", Value(90)},
        {"data_str", Value(before)},
        {"data_waz", Value(after)},
        {"cenas2", Value(85)},
        {"data_str2", Value(before)},
        {"data_waz2", Value(after)}},
       "D",
       "85.00",
       true},
      {"window 1 when window 2 does not cover",
       {{"cenas", Value(90)},
        {"data_str", Value(before)},
        {"data_waz", Value(after)},
        {"cenas2", Value(85)},
        {"data_str2", Value(tomorrow)},
        {"data_waz2", Value(after)}},
       "D",
       "90.00",
       true},
      {"an empty start has no lower bound",
       {{"cenas", Value(90)}, {"data_waz", Value(after)}},
       "D",
       "90.00",
       true},
      {"an empty end never applies",
       {{"cenas", Value(90)}, {"data_str", Value(before)}},
       "D",
       "100.00",
       false},
      {"wholesale level takes the wholesale price in waluta_r",
       {{"cenar", Value(20)},
        {"waluta_r", Value("EUR")},
        {"data_str", Value(before)},
        {"data_waz", Value(after)}},
       "H",
       "85.00",
       true},
      {"retail price in waluta_s",
       {{"cenas", Value(20)},
        {"waluta_s", Value("EUR")},
        {"data_str", Value(before)},
        {"data_waz", Value(after)}},
       "4",
       "85.00",
       true},
      {"home currency written ZL.",
       {{"cenas", Value(20)},
        {"waluta_s", Value("ZL.")},
        {"data_str", Value(before)},
        {"data_waz", Value(after)}},
       "D",
       "20.00",
       true},
      {"levels R, N and Z take no special price",
       {{"cenas", Value(90)}, {"data_str", Value(before)}, {"data_waz", Value(after)}},
       "R",
       "100.00",
       false},
  };
  // Customers count up from 101 and goods from 1, so the third case is customer 103 with goods 3;
  // the check after the loop relies on these numbers.
  double kod = 100, ind = 0;
  for (const Case& c : cases) {
    priced(++ind, {{"uzup", Value("  4")}});
    customer(++kod);
    Fields f = c.cs;
    f.emplace_back("kontrahent", Value(kod, 0));
    f.emplace_back("indeks", Value(ind, 0));
    row("CS", f);
    // A 50% discount at level 4 lies ready for these goods. The level 4 case must still give 85.00
    // and not 42.50: a special price is not discounted further.
    row("RAB_GR", {{"kontrahent", Value(0)}, {"indeks", Value(4)}, {"grupa_4", Value(50)}});
    EXPECT_EQ(price(ind, c.tp), pic(c.price)) << c.what;
    // The empty end case expects N right after four cases with T, so the flag must not linger from
    // an earlier call.
    EXPECT_EQ(cx_.vars->get("glob_cs").text(), c.customer ? "T" : "N") << c.what;
  }
  // With the working date moved to 6 March, window 2 of the third case opens and its 85 replaces
  // the 90, although the date passed in is still 5 March.
  set_var(cx_, "spec_data", Value(tomorrow));
  set_var(cx_, "glob_odb", Value(103));
  EXPECT_EQ(price(3, "D", day(2024, 3, 5)), pic("85.00"))
      << "windows are tested against the start date, not the rate date";
}

// The group is read from the third character of `uzup` on, past a further blank, and the level
// picks the discount column: group 3 at level 2 gives 100 - 12.5% = 87.50. A customer's own row
// replaces the general one whole, so its 0 means no discount.
TEST_F(Prices, DiscountGroups) {
  struct Case {
    const char* what;
    const char* uzup;
    double customer_kod;
    const char* tp;
    const char* price;
  } cases[] = {
      {"the general row", "  3", 0, "3", "90.00"},
      {"another level of the same row", "  3", 0, "2", "87.50"},
      {"the customer row wins even at 0", "  3", 77, "3", "100.00"},
      {"the customer row's own discount", "  3", 77, "2", "95.00"},
      {"leading blank skipped", "   3", 0, "3", "90.00"},
      {"no digit: group 0 without a row", "  x3", 0, "3", "100.00"},
      {"level D takes no discount", "  3", 0, "D", "100.00"},
  };
  row("RAB_GR", {{"kontrahent", Value(0)},
                 {"indeks", Value(3)},
                 {"grupa_2", Value(12.5)},
                 {"grupa_3", Value(10)}});
  row("RAB_GR", {{"kontrahent", Value(77)},
                 {"indeks", Value(3)},
                 {"grupa_2", Value(5)},
                 {"grupa_3", Value(0)}});
  customer(77);
  double ind = 0;
  for (const Case& c : cases) {
    priced(++ind, {{"uzup", Value(c.uzup)}});
    // Set directly, as customer 77 already has a record and calling customer() again would add a
    // second.
    set_var(cx_, "glob_odb", Value(c.customer_kod, 0));
    EXPECT_EQ(price(ind, c.tp), pic(c.price)) << c.what;
  }
  // Goods 2 gave 87.50 at level 2 in the loop; with no decimals that rounds up to 88.
  set_var(cx_, "dokl_2", Value(0));
  set_var(cx_, "glob_odb", Value(0));
  EXPECT_EQ(price(2, "2"), pic("88.00")) << "discounted price to dokl_2 decimals";
}

// The cost is 300 / 4 = 75, so the margin is (100 - 75) / 100 = 25%. A cost of 0 gives an empty
// text, not 100%.
TEST_F(Prices, MarginText) {
  goods(1);
  card(1, {{"cenas", Value(100)}, {"stan", Value(4)}, {"stan_wz", Value(300)}});
  EXPECT_EQ(price(1, "M"), "  25.0%");
  goods(2);
  card(2, {{"cenas", Value(100)}});
  EXPECT_EQ(price(2, "M"), "") << "cost 0";
}

// Texts come back at a fixed width, the tariff code padded to 12 and amounts right-aligned to 11.
// The row is written without waluta_r, yet WLR answers with the EUR of `waluta`.
TEST_F(Prices, CurrencyColumns) {
  row("DEW", {{"indeks", Value(1, 0)},
              {"cenat", Value(12.5)},
              {"cenah", Value(20)},
              {"cenar", Value(30)},
              {"waluta", Value("EUR")},
              {"waluta_h", Value("USD")},
              {"taryfa", Value("8708")},
              {"status", Value("A")}});
  struct Case {
    const char* tp;
    std::string out;
  } cases[] = {{"TR", "8708        "}, {"CT", "      12.50"}, {"WLT", "EUR"}, {"CH", "      20.00"},
               {"WLH", "USD"},         {"CR", "      30.00"}, {"WLR", "EUR"}, {"ST", "A"}};
  for (const Case& c : cases) EXPECT_EQ(test_dew(cx_, 1, c.tp), c.out) << c.tp;
  // Asking for the columns also writes to the table: the missing waluta_r is now filled in. The
  // seek puts DEW back on the row, since txt reads the current record.
  ASSERT_TRUE(seek_index(s(), "DEW", 1));
  EXPECT_EQ(txt(s(), "DEW", "waluta_r"), "EUR") << "the empty currency stored";
  EXPECT_EQ(test_dew(cx_, 2, "CT"), "   ") << "no row";
}

}  // namespace
}  // namespace qel::trade
