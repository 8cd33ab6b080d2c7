// Discount groups kept per customer, written to a spreadsheet and read back
// by column position; special prices of customers added, replaced, refused
// and exported.
#include <gtest/gtest.h>

#include "prices/discount_groups.h"
#include "prices/customer_prices.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

// The result of from_ymd is dereferenced unchecked, so pass real calendar dates only.
Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

using Groups = testing::PricesTest;
using Special = testing::PricesTest;

// Three equal rows for customer 7 and group 4 are added before open(), which must leave one of
// them.
TEST_F(Groups, DuplicatesGoAndAnImportedGroupHasNoName) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s().append_blank("RAB_GR"));
    s().replace("RAB_GR", {{"kontrahent", Value(7, 0)}, {"indeks", Value(4, 0)}});
  }
  row_odb(7, "1", "Kowalski");
  DiscountGroups g(cx_, "R", 7);
  g.open();
  EXPECT_EQ(g.caption(), "Grupy rabatowe - klient [7]  -  Kowalski");
  ASSERT_EQ(g.rows().size(), 1u);
  GroupRow r;
  r.indeks = 4;
  r.nazwa = "Filtry";
  // Nine different values, so a shifted column shows up at once; 9.125 also shows that three
  // decimals survive.
  r.grupa = {1, 2, 3, 4, 5, 6, 7, 8, 9.125};
  // Group 4 is already there, so this save overwrites it, while the save of group 0 below adds a
  // row.
  ASSERT_TRUE(g.save(r));
  r.indeks = 0;
  r.nazwa = "Zero";
  ASSERT_TRUE(g.save(r));
  set("has_folder", Value("USER"));
  std::filesystem::create_directories(dir_.path() / "USER");
  ASSERT_TRUE(g.export_file("USER"));
  const auto xls = dir_.path() / "USER/grupy_rabatowe_7.xls";
  std::string out;
  ASSERT_EQ(testkit::run_command(
                "/usr/bin/python3 -c \"import xlrd,sys; "
                "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                "print(s.nrows, s.row_values(0)[:2], s.row_values(2)[0], s.row_values(2)[9])\" " +
                    xls.string(),
                &out),
            0)
      << out;
  // A heading and two groups make three rows. Group 0 sorts first, so group 4 is in row 2. Column
  // 0 holds the number, which puts the ninth value in column 9.
  EXPECT_EQ(out, "3 ['indeks', 'grupa_1'] 4.0 9.125\n");
  DiscountGroups other(cx_, "R", 8);
  other.open();
  // The file name carries the customer's number, so customer 7's file has to be copied under 8
  // before the other window finds it.
  std::filesystem::copy_file(xls, dir_.path() / "USER/grupy_rabatowe_8.xls");
  ASSERT_TRUE(other.import_file("USER"));
  auto rows = other.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].indeks, 4);
  EXPECT_EQ(text::rtrim(rows[1].nazwa), "") << "an imported group has an empty name";
  EXPECT_DOUBLE_EQ(rows[1].grupa[8], 9.125);
}

TEST_F(Groups, SavingAndReadingBackNeedRightD) {
  set("has_status", Value("A"));
  DiscountGroups g(cx_, "N", 0);
  g.open();
  EXPECT_EQ(g.caption(), "Grupy narzutów");
  EXPECT_FALSE(g.can_export());
  EXPECT_FALSE(g.can_delete());
  EXPECT_FALSE(g.save(GroupRow{}));
  EXPECT_EQ(dialogs_->last().text, "Wymagane uprawnienia 'D'-dyspozytor...");
  // The right is checked before the file is looked for: without D the import stops there, and with
  // D the same call gets as far as the missing file. For customer 0 the file name has no number.
  EXPECT_FALSE(g.import_file("USER"));
  EXPECT_EQ(s().reccount("RAB_GR"), 0u);
  set("has_status", Value("D"));
  EXPECT_FALSE(g.import_file("USER"));
  EXPECT_EQ(dialogs_->last().text, "Nie znalazłem pliku: USER\\grupy_rabatowe.xls");
}

TEST_F(Special, ASecondPriceReplacesTheFirst) {
  row_odb(5, "D", "Nowak");
  goods(11, {{"nazwa", Value("Olej")}, {"kod_prod", Value("OL-5")}});
  SpecialPrices w(cx_, 5);
  ASSERT_TRUE(w.add(11, 10, 8, "EUR", day(2024, 3, 1), day(2024, 3, 31)));
  // Written straight into the record that add left current, to show that the second add changes
  // its own fields and not cenas2.
  ASSERT_TRUE(s().replace("CS", {{"cenas2", Value(99)}}));
  ASSERT_TRUE(w.add(11, 12, 0, "PLN", day(2024, 4, 1), day(2024, 3, 1)));
  auto rows = w.rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].cenas, 12);
  EXPECT_EQ(rows[0].waluta_r, "PLN");
  EXPECT_EQ(text::rtrim(rows[0].nazwa), "Olej");
  // The key is the customer right-aligned in 6 places followed by the goods number in 8.
  ASSERT_TRUE(trade::seek_in(s(), "CS", 1, Value("     5      11")));
  EXPECT_DOUBLE_EQ(trade::num(s(), "CS", "cenas2"), 99) << "the second window stays";
  EXPECT_EQ(trade::txt(s(), "CS", "user_rej"), "JK  ");
}

// Refused in turn: customer 0, customer 9999, both prices zero, and a currency of two letters. In
// the last case the zero cenar is not the reason, since one price of the two is enough.
TEST_F(Special, RefusalsAndTheExportForEveryCustomer) {
  struct Case {
    double ktr;
    double cenas, cenar;
    const char* wal;
    const char* message;
  } cases[] = {
      {0, 1, 1, "PLN", "Nie mogę tego zapisać..."},
      {9999, 1, 1, "PLN", "Nie mogę tego zapisać..."},
      {5, 0, 0, "PLN", "Nie mogę tego zapisać..."},
      {5, 1, 0, "PL", "Nie mogę tego zapisać..."},
  };
  for (const Case& c : cases) {
    SpecialPrices w(cx_, c.ktr);
    EXPECT_FALSE(w.add(1, c.cenas, c.cenar, c.wal, day(2024, 1, 1), day(2024, 2, 1))) << c.ktr;
    EXPECT_EQ(dialogs_->last().text, c.message);
  }
  set("has_status", Value("A"));
  SpecialPrices w(cx_, 5);
  EXPECT_FALSE(w.add(1, 1, 1, "PLN", day(2024, 1, 1), day(2024, 2, 1)));
  EXPECT_EQ(dialogs_->last().text, "Opcja dostępna jedynie dla 'D'-dyspozytora...");
  set("has_status", Value("D"));
  ASSERT_TRUE(w.add(3, 1, 1, "USD", day(2024, 1, 1), day(2024, 2, 1)));
  // Customer 0 stands for prices given to everybody; the export name then holds eight zeros.
  SpecialPrices all(cx_, 0);
  EXPECT_EQ(all.names()[0], "niezdefiniowany");
  set("has_folder", Value("USER"));
  std::filesystem::create_directories(dir_.path() / "USER");
  ASSERT_TRUE(all.export_file());
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "USER/ceny_00000000.xls"));
}

}  // namespace
}  // namespace qel::prices
