// cen_spind over CENY_SPE: the list by customer with the name lines, the
// current row's customer, saving the first price window (the right D, the
// refusals, one currency for both prices, dates as typed, the third decimal
// kept), deleting after the question, and the window driven offscreen.
#include "catalogue/detail/cen_spind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/detail/cen_spind_window.h"
#include "catalogue/supply/supply_fixture.h"
#include "platform/ui/grid_view.h"

namespace qel::catalogue {
namespace {

// Product 7 has special prices for customers 30 and 12, and the calling user holds right D. The
// functions under test work on the current row of kSpecialList, which row_of sets; cs then reads
// CS by key, so a test compares the list with the stored entry.
class SpecialPrices : public testing::SupplyTest {
 protected:
  void SetUp() override {
    SupplyTest::SetUp();
    goods(7, {{"kod_prod", Value(" OL-5 ")}, {"nazwa", Value("Olej")}, {"vat", Value(23, 0)}});
    put("ODB", {{"kod", Value(12, 0)},
                {"nazwa_1", Value("Auto Serwis")},
                {"nazwa_2", Value("Kowalski")},
                {"nazwa_3", Value("00-001 Warszawa")},
                {"nip", Value("521-000-00-00")}});
    // Customer 30 is missing from the customer file; 5 holds another product.
    entry(30, 7, 4.125, "EUR");
    // Added after customer 30, so a list reading 12, 30 proves the order by customer. The next
    // entry, for product 8, must not appear under product 7.
    entry(12, 7, 9.5, "PLN");
    entry(12, 8, 1, "PLN");
    rights("D");
  }
  // The retail price is one less than cenas: 9.5 gives 8.5. cenas2 is 77 in all entries, a mark
  // that shows whether saving the first window touched the second.
  uint32_t entry(double ktr, double ind, double cenas, const char* wal) {
    return put("CS", {{"kontrahent", Value(ktr, 0)},
                      {"indeks", Value(ind, 0)},
                      {"cenas", Value(cenas, 3)},
                      {"waluta_s", Value(wal)},
                      {"cenar", Value(cenas - 1, 3)},
                      {"waluta_r", Value(wal)},
                      {"data_str", Value(day(2024, 1, 1))},
                      {"data_waz", Value(day(2024, 12, 31))},
                      {"cenas2", Value(77.0, 3)}});
  }
  // The row of customer `ktr`, made current.
  SpecialRow row_of(double ktr) {
    s().go_top(kSpecialList);
    while (!s().eof(kSpecialList) && trade::num(s(), kSpecialList, "kontrahent") != ktr)
      s().skip(1, kSpecialList);
    return current_special(cx_);
  }
  // Reads a field of CS for product 7 straight from the table. The key under order 1 is the
  // customer in 6 characters followed by the index in 8, so both widths must agree with the index.
  // A null Value means that no entry exists.
  Value cs(double ktr, const char* field) {
    store::WorkArea* wa = s().area("CS");
    s().set_order(*wa, 1);
    if (!s().seek(*wa, Value(text::str(ktr, 6) + text::str(7, 8)))) return Value();
    return s().field("CS", field).value_or(Value());
  }
};

TEST_F(SpecialPrices, ListsTheProductsEntriesByCustomer) {
  const SpecialProduct p = special_product(cx_, 7);
  EXPECT_EQ(p.nazwa, "Olej");
  EXPECT_EQ(p.vat, 23);
  // Product 99 has no card, and the VAT rate falls back to 22.
  EXPECT_EQ(special_product(cx_, 99).vat, 22) << "a missing product";
  ASSERT_TRUE(build_special_prices(cx_, 7));
  EXPECT_EQ(column(kSpecialList, "kontrahent"), (std::vector<Value>{Value(12.0), Value(30.0)}));
  const SpecialRow known = row_of(12);
  EXPECT_EQ(known.nazwa[0], "Auto Serwis");
  EXPECT_EQ(known.nazwa[2], "00-001 Warszawa");
  EXPECT_EQ(known.nip, "521-000-00-00");
  // A customer without a record still gets a row: the first name line carries the placeholder and
  // the other three stay empty.
  const SpecialRow missing = row_of(30);
  EXPECT_EQ(missing.nazwa, (std::array<std::string, 4>{"niezdefiniowany", "", "", ""}));
  EXPECT_EQ(missing.cenas, 4.125) << "the third decimal is loaded";
  EXPECT_EQ(missing.waluta, "EUR");
}

TEST_F(SpecialPrices, SavingTheFirstWindow) {
  ASSERT_TRUE(build_special_prices(cx_, 7));
  struct Case {
    const char* what;
    const char* rights;
    double ktr;  // the row shown; 0 none
    SpecialEdit e;
    const char* message;  // "" saved
  };
  const SpecialEdit ok{5.5, 4.25, "USD", day(2024, 6, 1), day(2024, 5, 1)};
  // The refused cases each break one condition and keep the rest valid, so the message can be laid
  // to that condition. The last case also shows that one price may be 0 and that empty dates are
  // accepted.
  const std::vector<Case> cases = {
      {"no right D", "AS", 12, ok, "Opcja dostępna jedynie dla 'D'-dyspozytora..."},
      {"no row shown", "D", 0, ok, "Nie mogę tego zapisać..."},
      {"both prices 0", "D", 12, {0, 0, "PLN", {}, {}}, "Nie mogę tego zapisać..."},
      {"a blank in the currency", "D", 12, {1, 1, "PL N", {}, {}}, "Nie mogę tego zapisać..."},
      {"start after end, stored as typed", "D", 12, ok, ""},
      {"a customer missing from the file", "D", 30, {0, 3, "ZLP", {}, {}}, ""},
  };
  for (const Case& c : cases) {
    dialogs->clear();
    rights(c.rights);
    // An empty SpecialRow stands for a window in which no row has been shown yet.
    const SpecialRow row = c.ktr ? row_of(c.ktr) : SpecialRow{};
    const bool saved = save_special_price(cx_, row, c.e);
    EXPECT_EQ(saved, std::string(c.message).empty()) << c.what;
    if (!saved) {
      EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.what;
      continue;
    }
    EXPECT_EQ(cs(c.ktr, "cenas").number(), c.e.cenas) << c.what;
    EXPECT_EQ(cs(c.ktr, "cenar").number(), c.e.cenar) << c.what;
    // The edit carries a single currency, and saving writes it to the retail price's currency
    // field too.
    EXPECT_EQ(text::rtrim(cs(c.ktr, "waluta_r").text()), c.e.waluta) << "one currency: " << c.what;
    EXPECT_EQ(cs(c.ktr, "data_str").date(), c.e.data_str) << c.what;
    EXPECT_EQ(cs(c.ktr, "user_rej").text(), "JK  ") << c.what;
    EXPECT_EQ(cs(c.ktr, "cenas2").number(), 77) << "window 2 untouched: " << c.what;
    EXPECT_EQ(current_special(cx_).cenar, c.e.cenar) << "the list row follows: " << c.what;
  }
  // 5.5 was written by the fifth case; the save for customer 30 that followed has left customer
  // 12's entry alone.
  EXPECT_EQ(cs(12, "cenas").number(), 5.5) << "the refused saves wrote nothing before";
}

TEST_F(SpecialPrices, DeletingAsksFirst) {
  ASSERT_TRUE(build_special_prices(cx_, 7));
  // Called for its effect on the cursor: the deletion takes the customer from the current list
  // row.
  row_of(30);
  dialogs->answer(ui::Answer::No);
  EXPECT_FALSE(delete_special_price(cx_, 7));
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->shown()[0].text, "[7]  Olej  OL-5 - Usunąć wpis?");
  // The title shows the price in two decimals, so the stored 4.125 reads 4.13.
  EXPECT_EQ(dialogs->shown()[0].title, "Cena detaliczna: 4.13 EUR");
  row_of(30);
  dialogs->answer(ui::Answer::Yes);
  EXPECT_TRUE(delete_special_price(cx_, 7));
  EXPECT_TRUE(cs(30, "kontrahent").is_null()) << "the entry of a missing customer is deleted";
  EXPECT_EQ(column(kSpecialList, "kontrahent"), std::vector<Value>{Value(12.0)});
  // Customer 12's row is still there to delete, so the refusal comes from the missing right D.
  rights("S");
  EXPECT_FALSE(delete_special_price(cx_, 7));
  EXPECT_EQ(cs(12, "kontrahent").number(), 12);
}

TEST_F(SpecialPrices, WindowShowsEditsAndSaves) {
  SpecialPricesWindow w(cx_, 7);
  EXPECT_EQ(w.findChild<QComboBox*>("pole_waluta")->currentText(), "ZLP") << "before any row";
  EXPECT_EQ(w.field("pole_data_do")->text(), "2024.04.04");
  w.open_modal();
  // The rows are shown on activation, so the field checks below have to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.field("pole_kontrahent")->text(), "12") << "the first row shown on activation";
  EXPECT_EQ(w.field("pole_nazwa_1")->text(), "Auto Serwis");
  w.grid()->go_to_row(1);
  EXPECT_EQ(w.field("pole_nazwa_1")->text(), "niezdefiniowany");
  EXPECT_EQ(w.field("pole_cenas")->text(), "4.125");
  // The price goes from the table to the field as text and back; a field cut to two decimals would
  // change 4.125 here.
  w.button("bt_zapisz")->click();
  EXPECT_EQ(cs(30, "cenas").number(), 4.125) << "an unchanged save keeps the third decimal";
  w.field("pole_cenas")->clear();
  QTest::keyClicks(w.field("pole_cenas"), "123456789");
  EXPECT_EQ(w.field("pole_cenas")->text(), "12345678") << "8 integer digits";
  w.field("pole_cenas")->clear();
  // The comma is accepted as typed and the fourth decimal dropped; the save below must then store
  // 6.75.
  QTest::keyClicks(w.field("pole_cenas"), "6,7501");
  EXPECT_EQ(w.field("pole_cenas")->text(), "6,750") << "3 decimals";
  w.findChild<QComboBox*>("pole_waluta")->setCurrentText("GBP");
  w.button("bt_zapisz")->click();
  EXPECT_EQ(cs(30, "cenas").number(), 6.75) << "the comma read as the point";
  EXPECT_EQ(text::rtrim(cs(30, "waluta_r").text()), "GBP");
  // Customer 30 is still the current row, so deleting it leaves customer 12 as the one to show.
  dialogs->answer(ui::Answer::Yes);
  w.button("bt_usun")->click();
  EXPECT_EQ(w.field("pole_kontrahent")->text(), "12") << "the remaining row shown";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::catalogue
