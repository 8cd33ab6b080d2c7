// The card's purchases page: the customer's goods lines of the current
// warehouse in a period, the three-year monthly table in its three
// measures and the export read back through freexl.
#include "contractors/card/purchases.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "contractors/card/card_pages.h"
#include "contractors/card/purchases_page.h"
#include "contractors/contractors_fixture.h"
#include "contractors/card/info_odb_window.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// Tests add documents through sale(), which fills the header, register and line tables the way the
// page expects to join them.
class Purchases : public testing::ContractorsTest {
 protected:
  // Warehouse 1 is the current one, which decides whose lines are listed. has_folder is where
  // exports go, under "raporty".
  void SetUp() override {
    ContractorsTest::SetUp();
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("has_folder", Value(dir_.path().string() + "/user"));
    today_ = cx_.clock().today();
    // The long kod_nc and the packed uzup are there to be cut up: the listed line must show
    // "K12345", the flag "A" and the group "07".
    goods(100, {{"kod_prod", Value("AB123")},
                {"nazwa", Value("Filtr")},
                {"kod_nc", Value("K1234567")},
                {"uzup", Value(" A07")}});
    goods(101, {{"kod_prod", Value("CD")}, {"nazwa", Value("Olej")}});
  }
  // A sales document of customer k with its register entry (unless `no_reg`) and lines.
  void sale(double k, double ewid, Date d, double mag, double gross, double vat,
            const std::vector<double>& items, bool no_reg = false) {
    // All rows of one document share this time along with num_ewid and data, and each ewid gets a
    // different one: ewid 2 adds 2000 to the base.
    const DateTime t(d, 36000000 + static_cast<int>(ewid) * 1000);
    // With gross 123 and vat 23 the net is 100, wartosc_z is 90 and wartosc_s is 105. That makes
    // the margin 10 and the discount 5 for every document, whatever its gross.
    row("FAKT", {{"odbiorca", Value(k, 0)},
                 {"data", Value(d)},
                 {"rok", Value(d.year() - 2000, 0)},
                 {"faktura", Value(ewid, 0)},
                 {"magazyn", Value(mag, 0)},
                 {"num_ewid", Value(ewid, 0)},
                 {"time_rej", Value(t)},
                 {"wartosc", Value(gross, 2)},
                 {"vat", Value(vat, 2)},
                 {"wartosc_z", Value(gross - vat - 10, 2)},
                 {"wartosc_s", Value(gross - vat + 5, 2)}});
    // A document of another warehouse has a header only, so it counts in the monthly totals but
    // has no lines to list.
    if (mag != 1) return;
    if (!no_reg)
      row("REJ", {{"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"time_rej", Value(t)},
                  {"dokument", Value("FV " + trade::int_text(ewid))}});
    // cenaz carries four decimals on purpose: 1.2345 must be listed as 1.235.
    for (double ind : items)
      row("OBR", {{"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"time_rej", Value(t)},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(2, 3)},
                  {"cenaz", Value(1.2345, 4)},
                  {"cenas", Value(3, 3)},
                  {"cenar", Value(2.5, 3)}});
  }
  // The result is dereferenced at once, so the arguments must form a real calendar date.
  Date day(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
  Date today_;
};

// Each sale but the second tests one condition: 1 is older than the period, 3 belongs to warehouse
// 2, 4 has no register entry and 5 is another customer's. What remains is one line of document 4
// and two of document 2, newest first.
TEST_F(Purchases, LinesOfThePeriodNewestFirstOtherWarehousesLeftOut) {
  sale(7, 1, today_.plus_days(-40), 1, 123, 23, {100});
  sale(7, 2, today_.plus_days(-10), 1, 123, 23, {100, 101});
  sale(7, 3, today_.plus_days(-5), 2, 123, 23, {100});
  sale(7, 4, today_.plus_days(-2), 1, 123, 23, {101}, true);
  sale(8, 5, today_.plus_days(-2), 1, 123, 23, {101});
  auto rows = document_lines(cx_, Side::Sales, 7, today_.plus_days(-30), today_);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].dokument, "");  // its register entry is missing
  EXPECT_EQ(rows[0].indeks, 101);
  EXPECT_EQ(rows[1].dokument, "FV 2");
  EXPECT_EQ(rows[1].indeks, 100);
  EXPECT_EQ(rows[1].kod_market, "K12345");
  EXPECT_EQ(rows[1].flaga, "A");
  EXPECT_EQ(rows[1].grupa, "07");
  EXPECT_EQ(rows[1].cenaz, 1.235);
  EXPECT_EQ(rows[2].indeks, 101);
  // a first day after the last: the last day only
  rows = document_lines(cx_, Side::Sales, 7, today_, today_.plus_days(-10));
  // The two lines are those of document 2, ten days back. Document 4, two days back, is absent,
  // which shows that reversed dates are not swapped into a period.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(document_lines(cx_, Side::Sales, 9, today_.plus_days(-30), today_).empty());
}

// The sales have no goods lines, so the totals come from the headers alone, over all warehouses.
TEST_F(Purchases, MonthlyTablesInTheThreeMeasures) {
  const int y = today_.year();
  sale(7, 1, day(y - 3, 12, 31), 1, 1000, 0, {});  // counts nowhere
  // The first day of the oldest year shown, one day after the sale that counts nowhere, so the
  // pair marks the edge of the three years.
  sale(7, 2, day(y - 2, 1, 1), 2, 123, 23, {});
  sale(7, 3, day(y, 2, 10), 1, 246, 46, {});
  sale(7, 4, day(y, 2, 20), 3, 123.45, 23.12, {});
  // February holds two documents: 246 - 46 = 200 and 123.45 - 23.12 = 100.33, together 300.33.
  // Margin and discount are 10 and 5 a document, hence 20 and 10.
  struct Case {
    Measure m;
    double first, feb, total;
  } cases[] = {{Measure::Sales, 100, 300.33, 300.33},
               {Measure::Margin, 10, 20, 20},
               {Measure::Discounts, 5, 10, 10}};
  for (const Case& c : cases) {
    const MonthlyTotals t = monthly_totals(cx_, 7, c.m);
    // years, totals and the first index of cells run from the oldest year, 0, to the current one,
    // 2; the second index is the month from 0, so cells[2][1] is this February. The middle year
    // has no sales and must total 0.
    EXPECT_EQ(t.years[0], y - 2);
    EXPECT_EQ(t.cells[0][0], c.first) << static_cast<char>(c.m);
    EXPECT_EQ(t.cells[2][1], c.feb) << static_cast<char>(c.m);
    EXPECT_EQ(t.totals[2], c.total) << static_cast<char>(c.m);
    EXPECT_EQ(t.totals[1], 0);
  }
  EXPECT_EQ(total_text(1234567.5), "1,234,567.50");
}

// Status "A" lacks the right to the margin and discount measures, and the test changes it to "D"
// near the end.
TEST_F(Purchases, PageBuildsExportsAndRefusesMeasuresWithoutRightD) {
  sale(7, 2, today_.plus_days(-10), 1, 123, 23, {100, 101});
  sale(8, 3, today_.plus_days(-10), 2, 123, 23, {100});
  cx_.vars->set("has_status", Value("A"));
  {
    // Customer 8 bought only in warehouse 2, so the list is empty and there is nothing to export,
    // yet the monthly table still shows 100.00. Column 13 is the year's total. The refused measure
    // leaves the page on sales.
    PurchasesPage other(cx_, 8);
    other.fill();  // documents only in another warehouse
    EXPECT_EQ(other.list()->rowCount(), 0);
    EXPECT_FALSE(other.button("bt_generuj")->isEnabled());
    EXPECT_EQ(other.months()->item(2, 13)->text(), "100.00");
    other.miara('M');
    EXPECT_EQ(dialogs_->last().text, "Opcja dostępna jedynie dla 'Dyspozytora'...");
    EXPECT_EQ(other.measure(), Measure::Sales);
  }
  // Exporting before the list was ever built only gives a message.
  PurchasesPage page(cx_, 7);
  page.generuj();
  EXPECT_EQ(dialogs_->last().text, "Najpierw wciśnij 'pokaż zakupy'...");
  page.fill();
  ASSERT_EQ(page.list()->rowCount(), 2);
  EXPECT_EQ(page.list()->item(0, 3)->text(), "AB123");
  ASSERT_TRUE(page.button("bt_generuj")->isEnabled());
  // Exporting twice must leave one set of rows: had the second run appended, the file read back
  // below would hold more than three.
  for (int pass = 0; pass < 2; ++pass) page.button("bt_generuj")->click();  // replaced
  EXPECT_EQ(dialogs_->last().title, "Już...");
  EXPECT_NE(dialogs_->last().text.find("raporty\\lista_cz_7 został wygenerowany"),
            std::string::npos);
  std::vector<transfer::Row> read;
  store::Structure st;
  // Fourteen text columns, A to N, one for each exported field. Numbers are therefore compared as
  // text, as "2.5".
  for (char c = 'A'; c <= 'N'; ++c)
    st.push_back({.name = std::string(1, c), .type = 'C', .len = 20});
  // The callback stores each row and returns true through the comma operator, since push_back
  // itself returns nothing.
  ASSERT_TRUE(transfer::append_from_xls(
      dir_.path() / "user/raporty/lista_cz_7.xls", st,
      [&](transfer::Row& r) { return read.push_back(r), true; }, cx_.errors()));
  ASSERT_EQ(read.size(), 3u);  // the field names, then the two lines
  EXPECT_EQ(read[0][0].text(), "data");
  EXPECT_EQ(read[0][13].text(), "grupa");
  EXPECT_EQ(read[1][6].text(), "AB123");
  EXPECT_EQ(read[1][8].text(), "2");
  EXPECT_EQ(read[1][11].text(), "2.5");
  EXPECT_EQ(read[1][13].text(), "07");
  // The page was built under status "A" and is used again here, so the right has to be read at the
  // click and not when the page is made.
  cx_.vars->set("has_status", Value("D"));
  page.button("bt_rabaty")->click();
  EXPECT_EQ(page.measure(), Measure::Discounts);
  EXPECT_EQ(page.button("bt_rabaty")->palette().color(QPalette::Button), QColor(0, 255, 0));
  // Same cell as before, now the discount: 105 - 100.
  EXPECT_EQ(page.months()->item(2, 13)->text(), "5.00");
}

// The second sale is added while the card is open, so only a fresh read at the activation can show
// it. strona(6) is the tab with index 5.
TEST_F(Purchases, CardShowsThePageAtEveryActivation) {
  sale(7, 2, today_.plus_days(-10), 1, 123, 23, {100});
  InfoOdbWindow card(cx_, 7);
  card.pages()->setCurrentIndex(5);
  EXPECT_EQ(card.card_pages().purchases->list()->rowCount(), 1);
  sale(7, 3, today_.plus_days(-1), 1, 123, 23, {101});
  card.strona(6);
  EXPECT_EQ(card.card_pages().purchases->list()->rowCount(), 2);
}

}  // namespace
}  // namespace qel::contractors
