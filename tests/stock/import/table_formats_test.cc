// Formats A, B and R: the price before the discount of a workbook row, a
// DBF list held elsewhere, and the KEB record's suppliers and goods.
#include "stock/import/table_formats.h"
#include "import_fixture.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;

// Builds small input files in the fixture's folder, or KEB text in memory, runs them through
// read_a, read_b and read_r, and checks what lands in the IMPT work area. Each reader gets its
// settings from env(), which also empties IMPT, so row numbers in the checks start at 1 for that
// read. The KEB test also looks at DST and CN, because that reader creates or fills suppliers and
// goods besides adding rows.
class TableTest : public ImportTest {
 protected:
  // Call it before each read, not once per test: it empties IMPT as a side effect. The markup of
  // 25 is what turns a purchase price of 10 into 12.5 below.
  ListEnv env(char letter) {
    ListEnv e;
    e.letter = letter;
    e.narzut = 25;
    s().zap("IMPT");
    return e;
  }
};

TEST_F(TableTest, WorkbookRowsGiveThePriceBeforeTheDiscount) {
  const store::Structure fields = {{"NUMF", 'C', 20, 0, 0},     {"DATSP", 'D', 8, 0, 0},
                                   {"KOD_PROD", 'C', 20, 0, 0}, {"NAZWA", 'C', 50, 0, 0},
                                   {"ILOSC", 'N', 12, 2, 0},    {"RAB", 'N', 10, 2, 0},
                                   {"CENAR", 'N', 12, 2, 0},    {"VAT_W", 'N', 12, 2, 0}};
  // The sheet's columns from the first: pad the unread ones in front.
  store::Structure sheet;
  // Position matters here: these six columns put NUMF at index 6, and the row writer below fills
  // cells by number, up to WART_B at 20.
  for (const char* n : {"KL_NR", "NAZ1", "NAZ2", "NIP", "ADR1", "ADR2"})
    sheet.push_back({n, 'C', 10, 0, 0});
  sheet.push_back(fields[0]);
  sheet.push_back({"TYPF", 'C', 2, 0, 0});
  sheet.push_back({"DATWYS", 'D', 8, 0, 0});
  sheet.push_back(fields[1]);
  sheet.push_back({"FRMPL", 'C', 1, 0, 0});
  sheet.push_back({"TERMPL", 'N', 10, 0, 0});
  sheet.push_back(fields[2]);
  sheet.push_back(fields[3]);
  sheet.push_back({"MDL", 'C', 30, 0, 0});
  for (size_t i = 4; i < fields.size(); ++i) sheet.push_back(fields[i]);
  sheet.push_back({"WART_N", 'N', 12, 2, 0});
  sheet.push_back({"WART_B", 'N', 12, 2, 0});
  const Date sold = *Date::from_ymd(2025, 5, 6);
  int left = 2;
  const std::filesystem::path xls = folder_ / "F.XLS";
  ASSERT_TRUE(transfer::copy_to_xl5(
      xls, sheet,
      [&](transfer::Row& r) {
        // The test sees the count before the decrement and the lines below see it after: left is 1
        // for the first row and 0 for the second, and the third call ends the sheet.
        if (left-- == 0) return false;
        r.assign(sheet.size(), Value(std::string()));
        r[8] = Value(Date());
        r[11] = Value(0.0);
        r[6] = Value(left ? "FA/1" : "FA/2");
        r[9] = Value(sold);
        r[12] = Value("KOD-A");
        r[13] = Value("Wycieraczka");
        r[15] = Value(2.0);
        // Row one: 80 net after 20 % off gives 80 / 0.8 = 100, and VAT of 36.8 on 2 * 80 = 160 is
        // 23 %. Row two's discount of 100 would make that divisor zero.
        r[16] = Value(left ? 20.0 : 100.0);
        r[17] = Value(80.0);
        r[18] = Value(left ? 36.8 : 0.0);
        r[19] = Value(0.0);
        r[20] = Value(0.0);
        return true;
      },
      cx_.errors()));
  std::string numf;
  Date datsp;
  ASSERT_TRUE(read_a(cx_, env('A'), xls, numf, datsp));
  ASSERT_EQ(impt_rows(), 2u);
  EXPECT_EQ(impt_num(1, "cenas"), 100);
  EXPECT_EQ(impt_num(1, "vat"), 23);
  EXPECT_EQ(impt_num(2, "cenas"), 80);  // a discount of 100: the net price stands
  EXPECT_EQ(impt_num(2, "vat"), 0);
  // Both rows carry a number, and the last one read is handed back.
  EXPECT_EQ(numf, "FA/2");
  EXPECT_EQ(datsp, sold);
}

TEST_F(TableTest, ADbfListHeldElsewhereIsNotRead) {
  const std::filesystem::path b = folder_ / "FV1.DBF";
  const store::Structure fields = {{"ENAZWA", 'C', 30, 0, 0}, {"EINDEKS", 'C', 20, 0, 0},
                                   {"ESWW", 'C', 10, 0, 0},   {"ECENAZAK", 'N', 12, 2, 0},
                                   {"EILOSC", 'N', 10, 3, 0}, {"EVAT", 'N', 2, 0, 0}};
  ASSERT_TRUE(s().create(b, fields, "FVB"));
  s().append_blank("FVB");
  s().replace("FVB", {{"enazwa", Value("lampa")},
                      {"eindeks", Value("L-1")},
                      {"ecenazak", Value(10.0)},
                      {"eilosc", Value(1.0)},
                      {"evat", Value(23.0)}});
  // FVB still has the file open in this session, so the read is refused and adds no rows; once the
  // area is closed the same file reads.
  EXPECT_FALSE(read_b(cx_, env('B'), b));
  EXPECT_EQ(impt_rows(), 0u);
  s().close(s().area_of("FVB"));
  ASSERT_TRUE(read_b(cx_, env('B'), b));
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt(1, "nazwa"), "LAMPA");
  EXPECT_EQ(impt_num(1, "cenas"), 12.5);
}

TEST_F(TableTest, KebRecordsCreateTheSupplierOnceAndFillPlaceholderGoods) {
  // 301 has a real name and must keep it; 302's code "towar 302" marks a placeholder, so the
  // record's name replaces "x"; 303 does not exist yet.
  goods(301, {{"kod_prod", Value("PRAWDZIWY")}, {"nazwa", Value("Prawdziwa nazwa")}});
  goods(302, {{"kod_prod", Value("towar 302")}, {"nazwa", Value("x")}});
  auto keb = [](int ind, const std::string& name) {
    std::vector<std::string> f(41);
    f[0] = "Z/1";
    f[13] = "555";
    f[14] = "P";
    f[15] = "Hurtownia";
    // Fifty characters fill the first part of the name, so only "Druga" may reach nazwa_2.
    f[16] = std::string(50, 'A') + "Druga";
    f[20] = std::to_string(ind);
    f[22] = "K-" + std::to_string(ind);
    f[23] = name;
    f[24] = "drugie";
    f[26] = "8";
    f[28] = "2";
    f[29] = "4.50";
    std::string l;
    for (size_t i = 0; i < f.size(); ++i) l += (i ? "|" : "") + ("\"" + f[i] + "\"");
    return l;
  };
  // All three records name supplier 555, yet one DST record may result. The empty name for 303
  // makes the reader fall back on the next field, "drugie".
  const std::string bytes = bytes_of({keb(301, "Nowa"), keb(302, "Nowa"), keb(303, "")});
  read_r(cx_, env('R'), bytes);
  size_t suppliers = 0;
  s().scan(*s().area("DST"), [&] {
    if (num(s(), "DST", "kod") == 555) ++suppliers;
    return true;
  });
  EXPECT_EQ(suppliers, 1u);
  ASSERT_TRUE(trade::seek_in(s(), "DST", 1, Value(text::str(555, 6))));
  EXPECT_EQ(text::alltrim(txt(s(), "DST", "nazwa_2")), "Druga");
  ASSERT_TRUE(trade::seek_index(s(), "CN", 301));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "Prawdziwa nazwa");
  ASSERT_TRUE(trade::seek_index(s(), "CN", 302));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "Nowa");
  EXPECT_EQ(num(s(), "CN", "dostawca"), 555);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 303));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "drugie");
  ASSERT_EQ(impt_rows(), 3u);
  EXPECT_EQ(impt_num(3, "indeks"), 303);
  EXPECT_EQ(impt_num(3, "cenaz"), 4.5);
}

}  // namespace
}  // namespace qel::stock::testing
