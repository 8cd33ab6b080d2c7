/*
 * Checks the reader of transaction files apart from the station: lines built by the import file
 * writer are joined with file_of() and parsed by read_import_file() into a header, goods,
 * services, comments and a log of unknown lines. Amounts are written as whole hundredths and
 * expected back as decimals. The dictionary that translates texts during reading is tested on its
 * own and through its DCT table, and the last test covers which names in the import folder count
 * as import files.
 */
#include "deliveries/import/import_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import/import_dictionary.h"
#include "deliveries/import/import_folder.h"
#include "deliveries/import_file_writer.h"

namespace qel::deliveries::testing {
namespace {

// Ends each line with eol, the last one too, so an empty string in the list becomes an empty line
// of the file.
std::string file_of(std::initializer_list<std::string> lines, const char* eol = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + eol;
  return out;
}

// With no entries the dictionary leaves texts as they are, so these tests see the reader's own
// work.
const ImportDictionary kNone;

// The header's kind C turns the sign of the goods lines that follow it. A line placed before the
// header shows that the reader works in one pass and does not go back.
TEST(ImportFile, ACorrectionIsNegativeFromItsHeaderOn) {
  GoodsFields before{.kod_prod = "A-1", .ilosc = 200, .netto = 1000};
  GoodsFields minus{
      .kod_prod = "B-2", .sign_il = '-', .ilosc = 300, .sign_net = '-', .netto = 4500};
  GoodsFields plain{.kod_prod = "C-3", .ilosc = 100, .netto = 700};
  const ImportFileData f = read_import_file(
      file_of({goods_line(before).str(),
               header_line("EUR", "2024-03-05", "2024/04/04", "C", 471, "K100", "Firma").str(),
               goods_line(minus).str(), goods_line(plain).str()}),
      kNone);
  ASSERT_EQ(f.goods.size(), 3u);
  EXPECT_DOUBLE_EQ(f.goods[0].ilosc, 2);  // read before the header: its own signs
  EXPECT_DOUBLE_EQ(f.goods[0].netto, 10);
  EXPECT_DOUBLE_EQ(f.goods[1].ilosc, -3);
  EXPECT_DOUBLE_EQ(f.goods[1].netto, -45);
  // The unit price stays positive in a correction: -45 / -3 = 15.
  EXPECT_DOUBLE_EQ(f.goods[1].cena, 15);
  EXPECT_DOUBLE_EQ(f.goods[2].ilosc, -1);  // "-" or not, a correction is negative
  EXPECT_DOUBLE_EQ(f.goods[2].netto, -7);
  EXPECT_EQ(f.header.waluta, "EUR");
  EXPECT_EQ(f.header.numer, 471);
  EXPECT_EQ(f.header.ktr_kod, "K100");
  EXPECT_EQ(f.header.termin, *Date::from_ymd(2024, 4, 4));
}

// The field parsers on their own. VAT is written in hundredths of a percent, so 02300 is 23, while
// the negative codes -1 and -2 keep their sign. Impossible or differently ordered dates give an
// empty Date, and a number ends at its first character that is no digit, so "  0012x45" is 12.
TEST(ImportFile, FieldsReadAsTheLayoutSays) {
  const struct {
    const char* field;
    int vat;
  } rates[] = {{"02300", 23}, {"00800", 8}, {"00000", 0}, {"-0100", -1},
               {"-0200", -2}, {"     ", 0}, {" 2300", 23}};
  for (const auto& r : rates) EXPECT_EQ(field_vat(r.field), r.vat) << r.field;
  const struct {
    const char* field;
    Date want;
  } dates[] = {{"2013/04/25", *Date::from_ymd(2013, 4, 25)},
               {"2013-04-25", *Date::from_ymd(2013, 4, 25)},
               {"2013-02-30", Date()},
               {"          ", Date()},
               {"13-04-2025", Date()}};
  for (const auto& d : dates) EXPECT_EQ(field_date(d.field), d.want) << d.field;
  const struct {
    const char* field;
    double want;
  } numbers[] = {{"  0012x45", 12}, {"-0042", -42}, {"abc", 0}, {"", 0}};
  for (const auto& n : numbers) EXPECT_DOUBLE_EQ(field_number(n.field), n.want) << n.field;
}

// A quantity of zero leaves no divisor for the unit price, so the line counts as one piece priced
// at its net value, 123.45. Weight is in thousandths: 1500 is 1.5.
TEST(ImportFile, AZeroQuantityIsOneAtTheNetValue) {
  GoodsFields g{.kod_prod = "Z", .ilosc = 0, .netto = 12345, .waga = 1500};
  const ImportFileData f = read_import_file(file_of({goods_line(g).str()}), kNone);
  ASSERT_EQ(f.goods.size(), 1u);
  EXPECT_DOUBLE_EQ(f.goods[0].ilosc, 1);
  EXPECT_DOUBLE_EQ(f.goods[0].cena, 123.45);
  EXPECT_DOUBLE_EQ(f.goods[0].waga, 1.5);
  // Without a header: złoty, no dates, no kind, no number, no contractor.
  EXPECT_FALSE(f.has_header);
  EXPECT_EQ(f.header.waluta, "PLN");
  EXPECT_TRUE(f.header.data.empty());
  EXPECT_EQ(f.header.rodzaj, "");
  EXPECT_EQ(f.header.numer, 0);
  EXPECT_EQ(f.header.ktr_kod, "");
}

TEST(ImportFile, ShortLinesLineFeedsTheEndByteAndUnknownLines) {
  GoodsFields g{.kod_prod = "Ł-1", .nazwa = "Łożysko żółte", .ilosc = 100, .netto = 500};
  // The cut at 150 keeps the quantity in columns 128 to 134 but loses the net value from 158 on.
  // The trailing 0x1a byte must not add a line of its own.
  const std::string bytes = file_of({goods_line(g).cut(150), "8 obcy wiersz", ""}, "\n") + "\x1a";
  const ImportFileData f = read_import_file(bytes, kNone);
  ASSERT_EQ(f.goods.size(), 1u);
  // Polish letters take one byte each in Windows-1250, so the columns hold; the reader gives them
  // back as UTF-8.
  EXPECT_EQ(f.goods[0].kod_prod, "Ł-1");
  EXPECT_EQ(f.goods[0].nazwa, "Łożysko żółte");
  EXPECT_DOUBLE_EQ(f.goods[0].netto, 0);  // column 158 lies past the cut: blank
  // The unknown line and the empty one are logged instead of stopping the reading.
  ASSERT_EQ(f.log.size(), 2u);
  EXPECT_EQ(text::rtrim(f.log[0]), "8 obcy wiersz");
  EXPECT_EQ(text::rtrim(f.log[1]), "");
}

TEST(ImportFile, VehicleServicesAndComments) {
  const ImportDictionary dict(
      std::vector<std::pair<std::string, std::string>>{{"parts", "Części"}});
  const ImportFileData f = read_import_file(
      file_of({vehicle_line("VIN", " JAAN1234567890123 ").str(),
               vehicle_line("CUSTOMS", "OGL/123/24" + std::string("2024-03-01")).str(),
               service_line(3, "Spare PARTS kit", 25000, 2300).str(),
               comment_line('6', 3, "  Sales Support Demo ").str(),
               comment_line('6', 4, "wrong: incorrect pricing / calculation").str(),
               comment_line('7', 1, "parts and parts").str()}),
      dict);
  EXPECT_EQ(f.vin, "JAAN1234567890123");
  // The value holds the document and its date with nothing between them; the reader has to split
  // them where the date begins.
  EXPECT_EQ(f.customs_doc, "OGL/123/24");
  EXPECT_EQ(f.customs_date, *Date::from_ymd(2024, 3, 1));
  ASSERT_EQ(f.services.size(), 1u);
  EXPECT_EQ(text::rtrim(f.services[0].tekst), "Spare Części kit");
  EXPECT_DOUBLE_EQ(f.services[0].netto, 250);
  ASSERT_EQ(f.line_comments.size(), 2u);
  // The dictionary here knows only "parts", so these two phrases are translated by rules of the
  // reader itself, regardless of case, outer spaces or the text after "wrong:".
  EXPECT_EQ(f.line_comments[0].tekst, "Wsparcie sprzedaży demo");
  EXPECT_EQ(f.line_comments[1].tekst, "Błędne wyliczenie");
  ASSERT_EQ(f.invoice_comments.size(), 1u);
  EXPECT_EQ(text::rtrim(f.invoice_comments[0].tekst), "Części and parts");
}

// Entries run one after another on the result so far, so their order matters: A to B, then B to C
// turns xAx into xCx, while the reverse order stops at xBx. Matching ignores case, Polish letters
// included; an empty replacement deletes the text, and an entry with a blank search text is
// skipped.
TEST(ImportDictionaryRules, EachEntryOnceAtItsFirstOccurrenceInTheTablesOrder) {
  const struct {
    std::vector<std::pair<std::string, std::string>> entries;
    const char* text;
    const char* want;
  } cases[] = {
      {{{"parts", "Części"}}, "Spare PARTS kit", "Spare Części kit"},
      {{{"parts", "Części"}}, "parts and parts", "Części and parts"},
      {{{"A", "B"}, {"B", "C"}}, "xAx", "xCx"},
      {{{"B", "C"}, {"A", "B"}}, "xAx", "xBx"},
      {{{"kit", ""}}, "Spare kit!", "Spare !"},
      {{{"", "nic"}, {"  ", "nic"}}, "bez zmian", "bez zmian"},
      {{{"ł", "l"}}, "ZAŁ. ŁĄCZNIK", "ZAl. ŁĄCZNIK"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImportDictionary(c.entries).apply(c.text), c.want) << c.text;
}

class ImportFolderTest : public DeliveriesTest {};

TEST_F(ImportFolderTest, TheDictionaryComesFromItsTableAndTheFilesFromTheFolder) {
  // DCT in its order of priority.
  for (const auto& [prior, from, to] :
       std::vector<std::tuple<int, const char*, const char*>>{{2, "B", "C"}, {1, "A", "B"}}) {
    ASSERT_TRUE(s().append_blank("DCT"));
    s().replace("DCT",
                {{"prior", Value(prior)}, {"tekst_brd", Value(from)}, {"tekst_pl", Value(to)}});
  }
  // The rows were added with priority 2 first; taken in that order they would give xBx, so xCx
  // proves the sorting by prior.
  EXPECT_EQ(ImportDictionary::load(s()).apply("xAx"), "xCx");

  const auto folder = dir_.path() / "jux";
  std::filesystem::create_directories(folder);
  cx_.vars->set("jux_pth", Value("jux"));
  // Only the first two names fit: P, six letters or digits, and the extension asked for, in either
  // case. The others are too short or too long, begin with another letter, hold a space or hyphen,
  // or have another extension.
  for (const char* name : {"P123456.IAP", "p12a4b6.iap", "P12345.IAP", "P1234567.IAP",
                           "X123456.IAP", "P12 456.IAP", "P123456.IBX", "P12-456.IAP"})
    std::ofstream(folder / name) << "1PLN";
  std::vector<std::string> names;
  for (const ImportFileEntry& e : import_files(cx_, "IAP")) names.push_back(e.nazwa);
  // Sorted because a folder listing has no promised order; upper case comes before lower case in
  // this comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"P123456.IAP", "p12a4b6.iap"}));
  EXPECT_EQ(read_import_bytes(cx_, "P123456.IAP", "IAP"), std::optional<std::string>("1PLN"));
  // Reading by name applies the same pattern, so a path or a file of another kind gives no bytes
  // even though P123456.IBX exists.
  EXPECT_FALSE(read_import_bytes(cx_, "../P123456.IAP", "IAP"));
  EXPECT_FALSE(read_import_bytes(cx_, "P123456.IBX", "IAP"));
}

}  // namespace
}  // namespace qel::deliveries::testing
