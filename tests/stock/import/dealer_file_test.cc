// The dealer delivery file: codes, units and dates as read, invoices summed
// by number, lines priced from their values, and the dealer check.
#include "stock/import/dealer_file.h"
#include "import_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::stock::testing {
namespace {

// Checks the dealer file reader at three levels: the field converters alone, read_dealer_file on
// bytes in memory, and read_dealer_cursors on files in the import folder. The test lines carry a
// tag in column 1, "+60+" for an invoice header and "+61+" for an item, while "+53+" and "+54+"
// lines end up as confirmations and backorders. The cursor reader turns these lists into IMPF,
// IMPT, IMPC and IMPB. A damaged file must leave no rows behind and must itself stay in place.
TEST(DealerFields, CodesUnitsAndDates) {
  // Blanks inside a code are dropped and the flag is put in front unless the code already begins
  // with it: B with 123 gives B123, and so does B with B123. Under Q a code beginning with M keeps
  // its own letter.
  const std::tuple<const char*, const char*, const char*> codes[] = {
      {"", "A 123 456", "A123456"}, {"B", "123", "B123"}, {"B", "B123", "B123"},
      {"Q", "M77", "M77"},          {"Q", "Q77", "Q77"},  {"Q", "77", "Q77"}};
  for (const auto& [flag, code, want] : codes) EXPECT_EQ(dealer_code(flag, code), want) << code;
  const std::pair<const char*, const char*> units[] = {{"1", "szt."}, {"6", "litr"}, {"7", "kpl."},
                                                       {"8", "szt,"}, {" ", "szt,"}, {"x", "szt,"}};
  for (const auto& [code, unit] : units) EXPECT_EQ(dealer_unit(code), unit) << code;
  // Dates are year, month, day in two digits each. A month 13 or a blank among the digits gives an
  // empty date.
  EXPECT_EQ(dealer_date("250321"), *Date::from_ymd(2025, 3, 21));
  EXPECT_TRUE(dealer_date("251341").empty());
  EXPECT_TRUE(dealer_date("25 321").empty());
}

class DealerFileTest : public ImportTest {
 protected:
  // The value has two implied decimals, so "00000010000" is 100.00.
  static std::string header(const std::string& dealer, const std::string& number,
                            const std::string& value, const std::string& date) {
    return cols({{1, "+60+"},
                 {5, dealer},
                 {122, date},
                 {267, value},
                 {295, "uwaga"},
                 {306, number},
                 {317, "250415"}});
  }
  // Quantity and values also have two implied decimals: "000000400" is 4 pieces, and the values in
  // columns 220 and 232 are 30.00 and 20.00 for the whole line, not per piece. The flag B and "12
  // 34" together make the code B1234.
  static std::string item(const std::string& dealer, const std::string& qty) {
    return cols({{1, "+61+"},
                 {5, dealer},
                 {32, "B"},
                 {33, "12 34"},
                 {52, qty},
                 {61, "6"},
                 {135, "230"},
                 {183, "Olej silnikowy"},
                 {220, "00000003000"},
                 {232, "00000002000"},
                 {289, "FV1"}});
  }
};

TEST_F(DealerFileTest, InvoicesByNumberAndLinesFromTheirValues) {
  goods(40, {{"kod_prod", Value("B1234")}});
  // The receipt is matched to the invoice by number. Its z_dnia is 22 March while the header says
  // 21 March, and its data still becomes dat_czyt.
  ASSERT_TRUE(s().append_blank("DOST"));
  ASSERT_TRUE(s().replace("DOST", {{"dokument", Value("FV1")},
                                   {"z_dnia", Value(*Date::from_ymd(2025, 3, 22))},
                                   {"data", Value(*Date::from_ymd(2025, 3, 25))}}));
  // Both headers give one invoice, since the blanks before the first FV1 do not count. The "+56+"
  // line adds neither an invoice nor an item, and without a dealer check the item of 999991 is
  // kept as the third line.
  const std::string bytes =
      bytes_of({header("234561", "  FV1", "00000010000", "250321"),
                header("234561", "FV1", "00000005050", "250322"), item("234561", "000000400"),
                item("234561", "000000000"), cols({{1, "+56+"}, {5, "234561"}}),
                item("999991", "000000100")});
  DealerFile f = read_dealer_file(cx_, bytes, {}, false);
  ASSERT_EQ(f.invoices.size(), 1u);
  EXPECT_EQ(f.invoices[0].faktura, "FV1");
  // 100.00 and 50.50 of the two headers.
  EXPECT_EQ(f.invoices[0].wartosc, 150.5);
  EXPECT_EQ(f.invoices[0].z_dnia, *Date::from_ymd(2025, 3, 21));    // the first header's
  EXPECT_EQ(f.invoices[0].dat_czyt, *Date::from_ymd(2025, 3, 25));  // taken by that receipt
  ASSERT_EQ(f.lines.size(), 3u);
  const DealerLine& l = f.lines[0];
  EXPECT_EQ(l.kod_prod, "B1234");
  EXPECT_EQ(l.indeks, 40);
  EXPECT_EQ(l.ilosc, 4);
  // Unit prices are the line values divided by the quantity: 20.00 / 4 = 5 here and 30.00 / 4 =
  // 7.5 for cenas.
  EXPECT_EQ(l.cenaz, 5);
  EXPECT_EQ(l.cenas, 7.5);
  EXPECT_EQ(l.vat, 23);
  EXPECT_EQ(l.jedn_miary, "litr");
  EXPECT_EQ(l.faktura, "FV1");
  EXPECT_EQ(f.lines[1].cenaz, 0);  // quantity 0: no unit price
  EXPECT_EQ(f.lines[1].cenas, 0);

  DealerCheck check{true, "123456", "1"};  // keys 234561 and 534561
  f = read_dealer_file(cx_, bytes, check, true);
  EXPECT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0].vat, 23);
  // Neither dealer in the file fits this number, so the check removes the headers as well as the
  // items.
  check.deal = "000000";
  f = read_dealer_file(cx_, bytes, check, false);
  EXPECT_TRUE(f.invoices.empty());
  EXPECT_TRUE(f.lines.empty());
}

TEST_F(DealerFileTest, ShortAndGarbledLinesReadAsBlanksAndZeros) {
  // Fields beyond the end of a line read as blank or zero instead of dropping the line, and the
  // empty last line adds nothing. The line with 700 nines is still accepted.
  const DealerFile f = read_dealer_file(
      cx_, bytes_of({"+61+", "+60", "+53+xx\x01", "+54+" + std::string(700, '9'), ""}), {}, false);
  EXPECT_EQ(f.lines.size(), 1u);
  ASSERT_EQ(f.invoices.size(), 1u);  // "+60" is a header all the same
  EXPECT_EQ(f.invoices[0].faktura, "");
  EXPECT_EQ(f.confirmations.size(), 1u);
  EXPECT_EQ(f.backorders.size(), 1u);
}

TEST_F(DealerFileTest, TheListsBecomeTheWindowsCursors) {
  // Invoices and confirmations are written in descending order, so FV1 and B2 come first in their
  // cursors only if these are sorted.
  const std::filesystem::path f = write(
      "F1.z", {header("234561", "FV2", "00000001000", "250321"),
               header("234561", "FV1", "00000002000", "250321"),
               cols({{1, "+61+"}, {5, "234561"}, {33, "A1"}, {52, "000000100"}, {63, "00012"}}),
               cols({{1, "+53+"}, {5, "234561"}, {33, "Z9"}}),
               cols({{1, "+53+"}, {5, "234561"}, {33, "B2"}}),
               cols({{1, "+54+"}, {5, "999991"}, {33, "K1"}})});
  // Starting at -1 shows that the reader has set the count. The one dropped line is the "+54+"
  // line of dealer 999991, which also leaves IMPB empty.
  int dropped = -1;
  ASSERT_EQ(read_dealer_cursors(cx_, f, {true, "123456", "1"}, false, &dropped), DealerRead::Ok);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(s().area_of("IMPMR"), 0);  // the raw lines go with the reading
  s().go_top("IMPF");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "IMPF", "faktura")), "FV1");
  EXPECT_EQ(trade::num(s(), "IMPF", "wartosc"), 20);
  s().go_top("IMPC");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "IMPC", "kod_prod")), "B2");
  EXPECT_EQ(impt_num(1, "poz_zam"), 12);
  EXPECT_EQ(impt(1, "waluta_t"), "EUR");
  EXPECT_EQ(s().reccount("IMPB"), 0u);
  EXPECT_EQ(read_dealer_cursors(cx_, folder_ / "F2.z", {}, false), DealerRead::Missing);
}

// A damaged dealer file, or a link out of the folder, makes no cursor and
// says where; the file stays as it was.
TEST_F(DealerFileTest, ADamagedFileMakesNoCursorAndSaysWhere) {
  const std::string head = header("234561", "FV1", "00000001000", "250321");
  const std::string good = text::from_utf8(head, text::CodePage::Win1250) + "\r\n";
  std::filesystem::create_directories(dir_.path() / "elsewhere");
  write("OK.z", {head});
  // The link's target is a copy of a readable file, so the refusal can come only from where the
  // link leads, not from the content.
  std::filesystem::copy_file(folder_ / "OK.z", dir_.path() / "elsewhere" / "F.z");
  struct Case {
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    // The damaged line counted from 1, or 0 when the file is refused as a whole.
    size_t line;
  } cases[] = {{"cut short", good + good.substr(0, 40), 2},
               {"a line of NULs", good + std::string(300, '\0') + "\r\n", 2},
               {"a huge line", good + std::string(1200, 'x') + "\r\n", 2},
               {"a link out of the folder", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path f = folder_ / "F.z";
    if (c.bytes.empty())
      std::filesystem::create_symlink(dir_.path() / "elsewhere" / "F.z", f);
    else
      testkit::write_file(f, c.bytes);
    text::Damage d;
    EXPECT_EQ(read_dealer_cursors(cx_, f, {}, false, nullptr, &d), DealerRead::Damaged);
    EXPECT_EQ(d.line, c.line) << d.what;
    // A cursor that was not created counts as empty, because area_of gives 0 for it.
    for (const char* a : {"IMPF", "IMPT", "IMPMR"})
      EXPECT_EQ(s().area_of(a) ? s().reccount(a) : 0u, 0u) << a;
    // symlink_status looks at the link itself and does not follow it, so the check also holds for
    // the link case.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(f)));
    // The next case uses the same name, and create_symlink fails when the name is taken. Removing
    // a link leaves its target alone.
    std::filesystem::remove(f);
  }
  EXPECT_EQ(read_dealer_cursors(cx_, folder_ / "OK.z", {}, false), DealerRead::Ok);
}

}  // namespace
}  // namespace qel::stock::testing
