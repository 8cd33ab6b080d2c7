// Currency, EU and export sales of the held station: the rate of the latest
// table on or before the day before the document date, the sale-kind boxes
// set by hand, by the customer and by the kind, the lines' prices in the
// invoice currency following their PLN prices, and the currency totals
// summed from the lines or taken from the PLN totals.
#include "sales/registration/sale_currency.h"

#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/stations.h"
#include "sales_fixture.h"

namespace qel::sales {
namespace {

Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

class SaleCurrency : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // The test clock's today is Tuesday 2024.03.05; 2024.03.01 was a Friday.
    rate("EUR", day(2024, 3, 1), 4.32, "044/A/NBP/2024");
    rate("EUR", day(2024, 3, 4), 4.31, "045/A/NBP/2024");
    rate("EUR", day(2024, 3, 5), 4.30, "046/A/NBP/2024");
    rate("USD", day(2024, 3, 4), 3.98, "045/A/NBP/2024");
    for (double ind : {101, 102}) goods(ind, {{"vat", Value(23)}});
    customer(7);
    customer(8, {{"status", Value("U")}});
    customer(9, {{"status", Value("Z")}});
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
    choose_kind(cx_, "FV");
    choose_customer(cx_, 7);
  }
  void rate(const char* wal, Date d, double kurs, const char* tab) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    ASSERT_TRUE(s().replace("TAB_KUR", {{"waluta", Value(wal)},
                                        {"data", Value(d)},
                                        {"kurs_sr", Value(kurs, 8)},
                                        {"tabela", Value(tab)}}));
  }
  // Two lines at 23 %: 2 x 100.00 and 3 x 33.33 zł net.
  void two_lines() {
    line(101, 2, 100.00);
    line(102, 3, 33.33);
    refresh_lines(cx_);
  }
  std::string wal() { return ftxt(cx_, "pole_wal"); }
  double kurs() { return fnum(cx_, "pole_kursu"); }
  double total(const char* n) { return text::round_half(fnum(cx_, n), 2); }
};

TEST_F(SaleCurrency, TheRateIsTheLatestTableOnOrBeforeTheDayBeforeTheDocumentDate) {
  struct Case {
    const char* why;
    Date date;
    const char* wal;
    double rate;
    const char* table;
  } cases[] = {
      {"Monday: Sunday's rate, the Friday table", day(2024, 3, 4), "EUR", 4.32, "044/A/NBP/2024"},
      {"Tuesday: Monday's table", day(2024, 3, 5), "EUR", 4.31, "045/A/NBP/2024"},
      {"Wednesday: Tuesday's table", day(2024, 3, 6), "EUR", 4.30, "046/A/NBP/2024"},
      {"another currency", day(2024, 3, 5), "USD", 3.98, "045/A/NBP/2024"},
      {"a code typed in lower case", day(2024, 3, 5), "usd", 3.98, "045/A/NBP/2024"},
      {"no table that early", day(2024, 3, 1), "EUR", 0, ""},
      {"a currency without rates", day(2024, 3, 5), "GBP", 0, ""},
  };
  for (const Case& c : cases) {
    fset(cx_, "pole_data", Value(c.date));
    fset(cx_, "pole_wal", Value(c.wal));
    document_rate(cx_);
    EXPECT_DOUBLE_EQ(kurs(), c.rate) << c.why;
    EXPECT_EQ(ftxt(cx_, "pole_tab"), c.table) << c.why;
  }
}

TEST_F(SaleCurrency, TheBoxesByHandAreExclusiveAndClearingAllGoesBackToPln) {
  sale_kind_box(cx_, "ch_dew", true);
  EXPECT_TRUE(fbox(cx_, "ch_wal"));
  EXPECT_EQ(wal(), "EUR");
  EXPECT_DOUBLE_EQ(kurs(), 4.31);
  EXPECT_EQ(fdate(cx_, "pole_tabd"), day(2024, 3, 4));
  // EU by hand: the other two go, the currency stays the user's.
  sale_kind_box(cx_, "ch_unia", true);
  EXPECT_EQ(sale_kinds(cx_), (SaleKinds{true, false, false}));
  EXPECT_EQ(wal(), "EUR");
  sale_kind_box(cx_, "ch_eksp", true);
  EXPECT_EQ(sale_kinds(cx_), (SaleKinds{false, true, false}));
  sale_kind_box(cx_, "ch_eksp", false);
  EXPECT_FALSE(fbox(cx_, "ch_wal"));
  EXPECT_EQ(wal(), "PLN");
  EXPECT_DOUBLE_EQ(kurs(), 1);
}

TEST_F(SaleCurrency, TheCustomerAndTheKindSetTheBoxes) {
  struct Case {
    double customer;
    SaleKinds kinds;
    bool currency;
    const char* wal;
    double rate;
  } cases[] = {
      {8, {true, false, false}, false, "", 0},       // EU: no currency asked for
      {9, {false, true, false}, true, "EUR", 4.31},  // foreign: EUR at the day before's rate
      {8, {true, false, false}, true, "EUR", 4.31},  // EU: the currency stays as chosen
      {7, {false, false, false}, false, "PLN", 1},
  };
  for (const Case& c : cases) {
    choose_customer(cx_, c.customer);
    EXPECT_EQ(sale_kinds(cx_), c.kinds) << c.customer;
    EXPECT_EQ(fbox(cx_, "ch_wal"), c.currency) << c.customer;
    EXPECT_EQ(wal(), c.wal) << c.customer;
    EXPECT_DOUBLE_EQ(kurs(), c.rate) << c.customer;
  }
  choose_customer(cx_, 9);
  fset(cx_, "ch_oo", Value(1));
  choose_kind(cx_, "FR");
  EXPECT_EQ(sale_kinds(cx_), (SaleKinds{}));
  EXPECT_FALSE(fbox(cx_, "ch_oo"));
  EXPECT_FALSE(fbox(cx_, "ch_wal"));
  EXPECT_EQ(wal(), "PLN");
  EXPECT_DOUBLE_EQ(kurs(), 1);
}

TEST_F(SaleCurrency, LinesEnteredInPlnTakeTheInvoiceCurrencyAndGoBack) {
  two_lines();
  sale_kind_box(cx_, "ch_dew", true);
  // 100.00 / 4.31 = 23.2018, 33.33 / 4.31 = 7.7332.
  EXPECT_EQ(column("FAK", "cenat"), (std::vector<Value>{Value(23.20, 4), Value(7.73, 4)}));
  EXPECT_EQ(column("FAK", "waluta"), (std::vector<Value>{Value("EUR"), Value("EUR")}));
  // 46.40 + 23.19 net; 10.67 + 5.33 VAT, each line rounded.
  EXPECT_EQ(total("wart_tn"), 69.59);
  EXPECT_EQ(total("wart_tv"), 16.00);
  EXPECT_EQ(total("wart_t"), 85.59);
  EXPECT_EQ(total("pole_brutto"), 368.99);
  // A rate typed: the lines follow it.
  fset(cx_, "pole_kursu", Value(5, 6));
  follow_currency(cx_);
  EXPECT_EQ(column("FAK", "cenat"), (std::vector<Value>{Value(20.0, 4), Value(6.67, 4)}));
  EXPECT_EQ(total("wart_t"), 73.81);  // 40.00 + 20.01 net, 9.20 + 4.60 VAT
  sale_kind_box(cx_, "ch_dew", false);
  EXPECT_EQ(column("FAK", "cenat"), (std::vector<Value>{Value(100.0, 4), Value(33.33, 4)}));
  EXPECT_EQ(column("FAK", "waluta"), (std::vector<Value>{Value("PLN"), Value("PLN")}));
  // A line of a customer order priced in EUR keeps its price on a PLN invoice.
  line(101, 1, 43.10,
       {{"cenat", Value(10.0, 4)}, {"waluta", Value("EUR")}, {"src_zam", Value("ZM")}});
  follow_currency(cx_);
  EXPECT_EQ(column("FAK", "cenat").back(), Value(10.0, 4));
  EXPECT_EQ(column("FAK", "waluta").back(), Value("EUR"));
}

TEST_F(SaleCurrency, ExportCountsNoVatInTheCurrency) {
  two_lines();
  choose_customer(cx_, 9);
  ASSERT_TRUE(fbox(cx_, "ch_eksp"));
  EXPECT_EQ(column("FAK", "vat"), (std::vector<Value>{Value(0), Value(0)}));
  EXPECT_EQ(total("wart_tv"), 0);
  EXPECT_EQ(total("wart_t"), 69.59);
}

TEST_F(SaleCurrency, TotalsFromThePlnTotalsOrSummedFromTheLinesDifferByRounding) {
  two_lines();
  sale_kind_box(cx_, "ch_dew", true);
  EXPECT_EQ(total("wart_t"), 85.59);
  cx_.vars->set("std_param", Value(std::string(48, '0') + "1"));
  refresh_lines(cx_);
  // 368.99 / 4.31 = 85.612; 69.00 / 4.31 = 16.009.
  EXPECT_EQ(total("wart_t"), 85.61);
  EXPECT_EQ(total("wart_tv"), 16.01);
  EXPECT_EQ(total("wart_tn"), 69.60);
}

TEST_F(SaleCurrency, AStationTakenAgainKeepsItsCurrencyAndRateAndLooksUpTheTable) {
  sale_kind_box(cx_, "ch_dew", true);
  fset(cx_, "pole_kursu", Value(4.5, 6));  // typed over the table's rate
  // Another station's invoice in a currency without rates: no table shown.
  pole_stn(cx_, 2);
  bt_new_dok(cx_);
  choose_kind(cx_, "FV");
  sale_kind_box(cx_, "ch_dew", true);
  fset(cx_, "pole_wal", Value("GBP"));
  document_rate(cx_);
  ASSERT_EQ(ftxt(cx_, "pole_tab"), "");
  pole_stn(cx_, 1);
  EXPECT_EQ(sale_kinds(cx_), (SaleKinds{false, false, true}));
  EXPECT_TRUE(fbox(cx_, "ch_wal"));
  EXPECT_EQ(wal(), "EUR");
  EXPECT_DOUBLE_EQ(kurs(), 4.5);
  EXPECT_EQ(ftxt(cx_, "pole_tab"), "045/A/NBP/2024");
  EXPECT_EQ(fdate(cx_, "pole_tabd"), day(2024, 3, 4));
}

TEST_F(SaleCurrency, ACurrencyWithoutARateIsAPlnDocument) {
  two_lines();
  sale_kind_box(cx_, "ch_dew", true);
  fset(cx_, "pole_wal", Value("GBP"));
  document_rate(cx_);
  follow_currency(cx_);
  EXPECT_DOUBLE_EQ(kurs(), 0);
  EXPECT_FALSE(currency_invoice(cx_));
  // The lines keep what they had: nothing converts at a rate of 0.
  EXPECT_EQ(column("FAK", "waluta"), (std::vector<Value>{Value("EUR"), Value("EUR")}));
}

}  // namespace
}  // namespace qel::sales
