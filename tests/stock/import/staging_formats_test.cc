// The formats read through staging tables: the values a list line gets
// from P/C, N, G and S files, their headers and the S replacement codes.
#include "stock/import/staging_formats.h"
#include "data/files.h"
#include "import_fixture.h"
#include "platform/store/session.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;

// The tests go from text lines to rows of IMPT: read() feeds the lines to read_staging under a
// format letter, and the impt helpers look at the rows by number, starting from 1. Header values
// do not go to rows but to the mb_ variables.
class StagingTest : public ImportTest {
 protected:
  // env is taken by value, so the letter and markup filled in here do not reach the caller's copy.
  bool read(char letter, const std::vector<std::string>& lines, ListEnv env = {}) {
    env.letter = letter;
    // A markup of 0 counts as not given and becomes 25, the rate behind the retail prices expected
    // below.
    if (env.narzut == 0) env.narzut = 25;
    // Emptied before every reading, so row 1 is always the first line of the current file, even
    // when a test reads several.
    s().zap("IMPT");
    // The name of a table that could not be opened is dropped here; the test that needs it calls
    // read_staging directly.
    std::filesystem::path failed;
    return read_staging(cx_, env, bytes_of(lines), failed);
  }
  // A P/C item line of type 1.
  static std::string pc_line(const std::string& code, int qty, int value, int list_price,
                             int vat = 100) {
    // Each pair is a column, counted from 1, and the text placed there. Amounts go in as whole
    // hundredths: 1234 in column 221 means 12.34 for the entire line, not for one piece.
    return cols({{1, "1"},
                 {26, "FV00012345"},
                 {41, "20250304"},
                 {89, code},
                 {107, "klocki hamulcowe"},
                 {132, std::to_string(qty)},
                 {213, std::to_string(list_price)},
                 {221, std::to_string(value)},
                 {231, std::to_string(vat)},
                 {243, "EUR"}});
  }
};

TEST_F(StagingTest, PeugeotUnitCostAndRetailByListPriceAndMarkup) {
  // Unit cost is 12.34 / 2 = 6.17, and with 25 percent on top 7.71. A list price of 7.00 is below
  // that, so 7.71 stands; a list price of 8.00 is above it and wins.
  struct Case {
    int list_price;
    double cenas;
  } cases[] = {{700, 7.71}, {800, 8.00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list_price);
    ASSERT_TRUE(
        read('P', {"HNAGLOWEK", "2 inna linia", pc_line("9612345", 2, 1234, c.list_price)}));
    // Three lines go in and one row comes out: the heading and the line starting with 2 add
    // nothing.
    ASSERT_EQ(impt_rows(), 1u);
    EXPECT_EQ(impt_num(1, "cenaz"), 6.17);
    EXPECT_EQ(impt_num(1, "cenar"), 6.17);
    EXPECT_EQ(impt_num(1, "cenas"), c.cenas);
    EXPECT_EQ(impt(1, "nazwa"), "KLOCKI HAMULCOWE");
    EXPECT_EQ(impt(1, "kod"), "P");
    EXPECT_EQ(impt(1, "waluta1"), "EUR");
    EXPECT_EQ(text::alltrim(cx_.vars->get("mb_dok").text()), "FV00012345");
    EXPECT_EQ(cx_.vars->get("mb_dok_dat").date(), *Date::from_ymd(2025, 3, 4));
  }
  // Quantity 0: no unit cost, so both prices are 0 rather than a division by zero.
  ASSERT_TRUE(read('C', {pc_line("9612345", 0, 1234, 700)}));
  // The list price of 7.00 is not used as a fallback either: without a unit cost the retail price
  // stays 0.
  EXPECT_EQ(impt_num(1, "cenaz"), 0);
  EXPECT_EQ(impt_num(1, "cenas"), 0);
  EXPECT_EQ(impt(1, "kod"), "C");
}

TEST_F(StagingTest, NissanHundredthsAndTheSupplierOfTheWindow) {
  // The supplier number is not in the file; it comes from the window through dst and ends up in
  // mb_ktr.
  ListEnv env;
  env.dst = 4321;
  const std::string line = cols({{8, "KOD-N1"},
                                 {26, "654321"},
                                 {32, "20250110"},
                                 {43, "000001250"},
                                 {52, "3"},
                                 {78, "Filtr oleju..."},
                                 {118, "000002000"}});
  ASSERT_TRUE(read('N', {line}, env));
  ASSERT_EQ(impt_rows(), 1u);
  // The price 000001250 is read as 12.50. The quantity next to it is a plain number, so "3" is 3
  // and not 0.03.
  EXPECT_EQ(impt_num(1, "cenaz"), 12.5);
  // Taken from the file's 000002000; cost plus 25 percent would give 15.63.
  EXPECT_EQ(impt_num(1, "cenas"), 20);
  EXPECT_EQ(impt_num(1, "ilosc"), 3);
  // The dots that fill up the name are cut from its end.
  EXPECT_EQ(impt(1, "nazwa"), "Filtr oleju");
  EXPECT_EQ(impt(1, "jedn_miary"), "szt");
  EXPECT_EQ(cx_.vars->get("mb_ktr").number(), 4321);
  // Compared without trimming: the number is stored with its trailing blanks.
  EXPECT_EQ(cx_.vars->get("mb_dok").text(), "654321              ");
}

TEST_F(StagingTest, GmHeaderRowsInEitherOrder) {
  // Heading rows and item rows share one layout. In a heading the first column holds a label and
  // column 21 its value; in an item the first column holds the line number.
  auto g = [](const std::string& lp, const std::string& opo, const std::string& gm = "",
              const std::string& qty = "", const std::string& net = "") {
    return cols({{1, lp},
                 {21, opo},
                 {61, gm},
                 {101, "uszczelka"},
                 {121, qty},
                 {141, "10,00"},
                 {381, net},
                 {421, "23"}});
  };
  ASSERT_TRUE(read('G', {g("Numer faktury:", "GM/1/2025"), g("Data faktury:", "2025.02.01"),
                         g("1", "", "GM-77", "2", "7,50")}));
  EXPECT_EQ(text::alltrim(cx_.vars->get("mb_dok").text()), "GM/1/2025");
  EXPECT_EQ(cx_.vars->get("mb_dok_dat").date(), *Date::from_ymd(2025, 2, 1));
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt_num(1, "cenaz"), 7.5);
  // Cost and retail start from different columns: cost is the net 7,50 as it stands, retail is the
  // 10,00 of column 141 plus 25 percent, 12.50. Decimal commas are accepted in both.
  EXPECT_EQ(impt_num(1, "cenas"), 12.5);
  EXPECT_EQ(impt(1, "nazwa"), "USZCZELKA");
  // Cleared because the first reading left GM/1/2025 here, which would hide what the second one
  // does.
  cx_.vars->set("mb_dok", Value(std::string()));
  ASSERT_TRUE(read('G', {g("Data faktury:", "2025.02.01"), g("Numer faktury:", "GM/2/2025"),
                         g("1", "", "GM-77", "2", "7,50")}));
  // With the date row ahead of the number row, the invoice number is not picked up and mb_dok ends
  // empty.
  EXPECT_EQ(text::alltrim(cx_.vars->get("mb_dok").text()), "");
}

TEST_F(StagingTest, StandardCurrencyAndReplacementCodes) {
  // The first line of an S file is its heading: document number, dates and, in column 124, the
  // currency, which may be blank.
  auto head = [](const std::string& wal) {
    return cols(
        {{89, "FS 1/2025"}, {103, "2025.01.15"}, {113, "G"}, {114, "2025.01.29"}, {124, wal}});
  };
  // base is the code being replaced and zam says how to treat it; both are blank on an ordinary
  // line.
  auto item = [](const std::string& code, const std::string& base, const std::string& zam) {
    return cols({{1, "A"},
                 {2, code},
                 {22, "Zawór"},
                 {88, "4"},
                 {97, "10.50"},
                 {111, "23"},
                 {123, "R1"},
                 {125, "15.00"},
                 {139, "3.50"},
                 {196, base},
                 {216, zam},
                 {227, "44.10"}});
  };
  // The file's currency normally wins, as EUR does over USD. A window set to EUC keeps EUC for a
  // EUR file, and a blank currency in the file leaves the window's choice.
  struct Case {
    const char* file_wal;
    const char* window_wal;
    const char* line_wal;
  } cases[] = {{"EUR", "EUC", "EUC"}, {"EUR", "USD", "EUR"}, {"", "USD", "USD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file_wal) + c.window_wal);
    ListEnv env;
    env.wal = c.window_wal;
    env.wal2 = "XXX";
    // The item carries R1 in column 123, so listing that group here is what gives the row wal2 in
    // wal_dew_d.
    env.groups = {"R1"};
    ASSERT_TRUE(read('S', {head(c.file_wal), item("NOWY-1", "", "")}, env));
    ASSERT_EQ(impt_rows(), 1u);
    EXPECT_EQ(impt(1, "waluta"), c.line_wal);
    EXPECT_EQ(impt(1, "wal_dew_d"), "XXX");  // its discount group is listed
    EXPECT_EQ(impt_num(1, "cenaz1"), 44.1);
    // The columns after a Polish letter are cut where the file has them.
    EXPECT_EQ(text::alltrim(impt(1, "nazwa")), "Zawór");
    EXPECT_EQ(impt_num(1, "ilosc"), 4);
    EXPECT_EQ(cx_.vars->get("mb_termin").date(), *Date::from_ymd(2025, 1, 29));
  }
  // The old code has limits 2 and 6 on its card. The new code gets goods but no card, so any
  // limits found on it later must have been put there by the reading.
  goods(20, {{"kod_prod", Value("STARY-1")}});
  card(20, {{"stan_min", Value(2.0)}, {"stan_max", Value(6.0)}});
  goods(21, {{"kod_prod", Value("NOWY-1")}});
  // C99 is read ahead of ZAM because it must show the old card untouched, and ZAM changes that
  // card for good.
  ASSERT_TRUE(read('S', {head("PLN"), item("NOWY-1", "STARY-1", "C99")}));
  EXPECT_TRUE(trade::seek_index(s(), "CN", 20));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "zamiennik")), "");  // C99 leaves the cards
  EXPECT_EQ(mg(20, "stan_min"), 2);
  // Even C99 records the pair in ZAMIEN. The key is the old code followed by the new one, each
  // padded to 20 characters; without the padding the seek would miss.
  ASSERT_TRUE(trade::seek_in(
      s(), "ZAMIEN", 1, Value(text::pad_right("STARY-1", 20) + text::pad_right("NOWY-1", 20))));
  ASSERT_TRUE(read('S', {head("PLN"), item("NOWY-1", "STARY-1", "ZAM")}));
  ASSERT_TRUE(trade::seek_index(s(), "CN", 20));
  // ZAM goes further: the old goods point to the new code and are marked T in blok_licz, and the
  // limits move across, 0 left on the old card and 2 and 6 on the new one.
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "zamiennik")), "NOWY-1");
  EXPECT_EQ(txt(s(), "CN", "blok_licz"), "T");
  EXPECT_EQ(mg(20, "stan_min"), 0);
  EXPECT_EQ(mg(21, "stan_min"), 2);  // the card of the new code was made for it
  EXPECT_EQ(mg(21, "stan_max"), 6);
}

TEST_F(StagingTest, TheWindowsBasicRateAndTheDefaultUnitGoWithTheRow) {
  // The lines carry 23, so a row with 8 can only have got it from this variable, and only when
  // force_vat is set.
  cx_.vars->set("glob_vat_a", Value(8));
  const std::string line =
      cols({{1, "A"}, {2, "NOWY-1"}, {22, "Zawor"}, {88, "4"}, {97, "10.50"}, {111, "23"}});
  const struct {
    bool force_vat;
    double vat;
  } cases[] = {{true, 8}, {false, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.force_vat);
    ListEnv env;
    env.force_vat = c.force_vat;
    // The empty string takes the place of the heading line. The two equal items must stay two rows
    // of 4 each, not be merged into one of 8, and the second must get the same defaults as the
    // first.
    ASSERT_TRUE(read('S', {"", line, line}, env));
    ASSERT_EQ(impt_rows(), 2u);
    for (int row : {1, 2}) {
      EXPECT_EQ(impt_num(row, "vat"), c.vat);
      EXPECT_EQ(impt(row, "jedn_miary"), "szt");
      EXPECT_EQ(impt_num(row, "ilosc"), 4);
    }
  }
}

TEST_F(StagingTest, ShortAndGarbledLinesReadAsBlanksAndZeros) {
  for (char letter : {'S', 'P', 'N', 'G'}) {
    SCOPED_TRACE(letter);
    // Lines that end before any field begins, control bytes, and one line longer than the layouts
    // used above. Only a finished reading is asked for; how many rows come out is left open.
    EXPECT_TRUE(read(letter, {"", "1", "1xx\x01\x02 garbage", std::string(600, '9'), "NP"}));
  }
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

TEST_F(StagingTest, AStagingTableHeldElsewhereEndsTheReading) {
  // The staging table is opened first under another alias, in this same session; that is enough
  // for read_staging to fail to get it.
  store::UseOptions o;
  o.alias = "HELD";
  o.area = -1;
  ASSERT_TRUE(s().use(data::data_file(cx_, "MAG_01\\IMP_PC.DBF"), o));
  ListEnv env;
  env.letter = 'P';
  std::filesystem::path failed;
  // The line itself is well formed, so the held table is the only thing that can make this false.
  EXPECT_FALSE(read_staging(cx_, env, bytes_of({pc_line("1", 1, 100, 100)}), failed));
  // Only the file name is compared, in capitals, so neither the folder nor the letter case
  // matters.
  EXPECT_EQ(text::upper(failed.filename().string()), "IMP_PC.DBF");
  EXPECT_EQ(impt_rows(), 0u);
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

// The raw lines the list window shows: the first 250 characters in line_mb,
// the next 250 in line_dod, each line one record in the file's order.
TEST_F(StagingTest, RawLinesFillBothFieldsByCharacters) {
  const std::string ogonki = "zażółć gęślą jaźń ";  // two bytes a letter in UTF-8
  std::string mixed;
  while (text::length(mixed) < 300) mixed += ogonki;
  // The text of 18 characters is repeated 17 times to 306 and cut to 300. Its first 250 characters
  // take 375 bytes, so a split counted in bytes would end too early and could break a letter in
  // two.
  mixed = text::left(mixed, 300);
  // The lengths sit around the bound: 250 characters leave line_dod empty, 251 put one there. Of
  // 600 only 500 are kept, and the last 100 are dropped.
  const struct Case {
    std::string line, mb, dod;
  } cases[] = {
      {"", "", ""},
      {"krótka", "krótka", ""},
      {std::string(250, 'a'), std::string(250, 'a'), ""},
      {std::string(250, 'a') + "b", std::string(250, 'a'), "b"},
      {mixed, text::left(mixed, 250), text::substr(mixed, 250, 250)},
      {std::string(600, '9'), std::string(250, '9'), std::string(250, '9')},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  load_raw(cx_, bytes_of(lines));
  // The empty line counts too. If it were skipped, every later record would be compared with the
  // wrong case.
  ASSERT_EQ(s().reccount("IMPMR"), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Records are numbered from 1, the cases from 0.
    s().go(static_cast<uint32_t>(i + 1), "IMPMR");
    // Trailing blanks are cut on both sides, since a field may come back padded to its width.
    EXPECT_EQ(text::rtrim(trade::txt(s(), "IMPMR", "line_mb")), text::rtrim(cases[i].mb));
    EXPECT_EQ(text::rtrim(trade::txt(s(), "IMPMR", "line_dod")), text::rtrim(cases[i].dod));
  }
  // Read again, the table holds the new file's lines only.
  load_raw(cx_, bytes_of({"jedna"}));
  ASSERT_EQ(s().reccount("IMPMR"), 1u);
  s().go(1, "IMPMR");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "IMPMR", "line_mb")), "jedna");
}

// The quick answer agrees with the formatted check everywhere near a
// field's bounds: the rounding carry, the sign, fields with no whole digits.
TEST(NumberFits, AgreesWithTheFormattedCheckAroundEveryBound) {
  // Length and decimals, where the length also counts the point and the sign. N(4,3) has no room
  // for a whole digit: one place is the point and three are decimals.
  const std::pair<int, int> fields[] = {{1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 3}, {8, 0},
                                        {10, 3}, {11, 3}, {12, 3}, {14, 4}, {3, 1}, {20, 4}};
  for (const auto& [len, dec] : fields) {
    // Values beside the powers of ten: zero, amounts at the rounding edge of three decimals, and
    // numbers far too large for any of the fields.
    std::vector<double> values = {0, 0.0004, 0.0005, -0.0005, 1e300, -1e300};
    // Every power of ten is where one more digit is needed. For N(5,3) near 10, 9.9994 rounds to
    // 9.999 and fits in five places, while 9.9999 rounds to 10.000 and needs six. For the largest
    // powers the small offsets vanish in the precision of a double, and the same value is simply
    // tried again.
    for (double p = 1; p < 1e17; p *= 10)
      for (double d : {-1.0, -0.5, -0.0006, -0.0005, -0.0001, 0.0, 0.0004, 0.0005, 0.5, 1.0})
        for (double sign : {1.0, -1.0}) values.push_back(sign * (p + d));
    // No expected answers are written down: fits_field is the measure, and number_fits must agree
    // with it on every value.
    for (double v : values)
      EXPECT_EQ(number_fits(v, len, dec), text::fits_field(v, len, dec))
          << v << " in N(" << len << "," << dec << ")";
  }
}

}  // namespace
}  // namespace qel::stock::testing
