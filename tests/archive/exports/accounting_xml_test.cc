// The accounting-import XML of a sales invoice: the VAT rows by letter and
// their order, flags and types by case, a rate without a letter refused,
// a correction naming its invoice, and the file checked against an
// independent schema by xmllint.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "archive/archive_fixture.h"
#include "archive/exports/accounting_xml.h"
#include "archive/exports/e_invoice_file.h"
#include "testkit/temp_dir.h"

namespace qel::archive::testing {
namespace {

// Collects the contents of an element in document order, matching the opening tag exactly. "KOD"
// therefore does not pick up KOD_POCZTOWY, and an element written with attributes is not found.
// Entities are not decoded, so an ampersand is expected as &amp;.
std::vector<std::string> values(const std::string& xml, const std::string& tag) {
  std::vector<std::string> out;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (size_t a = xml.find(open); a != std::string::npos; a = xml.find(open, a + 1))
    out.push_back(xml.substr(a + open.size(), xml.find(close, a) - a - open.size()));
  return out;
}

// Seeds the customer that the invoices name by code 7, and builds each invoice from its per-rate
// values in the register and its totals in the FAKT header. The export is given no record number
// and works from the current records, so invoice() finishes with the register on the new entry.
class AccountingXmlTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s().append_blank("ODB"));
    // The hyphen in the postcode and in the tax number and the ampersand in the name are there to
    // exercise the conversions; 30-001 has to come out as 30001.
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(7.0, 0)},
                                    {"nazwa_1", Value("Hurtownia & syn")},
                                    {"nazwa_3", Value("30-001 Kraków")},
                                    {"nip", Value("525-000-11-22")}}));
    cx_.vars->set("xml_wydzial", Value("07"));
    cx_.vars->set("xml_src", Value("ŹRÓDŁO"));
  }
  // An invoice with its per-rate values; the register and the header stand on it.
  uint32_t invoice(const trade::Fields& rates, const trade::Fields& fakt = {},
                   const trade::Fields& rej = {}) {
    trade::Fields e = rates;
    // The rates and the extra register fields go into one entry, since both are stored in REJ.
    e.insert(e.end(), rej.begin(), rej.end());
    const uint32_t r = entry(3, "FV", 4, "00123/24", e);
    trade::Fields h = {{"faktura", Value(123.0, 0)}, {"rodzaj", Value("V")},
                       {"nabywca", Value(7.0, 0)},   {"wartosc", Value(184.5, 3)},
                       {"vat", Value(27.0, 3)},      {"platnosc", Value("P")}};
    // Fields of the case come after the defaults and take effect over them: a case with payment
    // "T" is exported as "T" although "P" is set above.
    h.insert(h.end(), fakt.begin(), fakt.end());
    header("FAKT", r, h);
    s().go(r, "REJ");
    return r;
  }
};

TEST_F(AccountingXmlTest, VatRowsByLetterInTheOrderOfTheirRate) {
  // The expected lists run in parallel, one position for one VAT row. Rows follow the rate, while
  // LP counts by letter: 8 % is written first, yet its letter B gives it LP 2 and the 23 % row
  // with A has LP 1. Exempt, not subject and 0 % all show rate 0, so the letter and the flag tell
  // them apart.
  struct {
    const char* what;
    trade::Fields rates;
    std::vector<std::string> letters, lp, rate, flag;
  } cases[] = {
      {"23 and 8",
       {{"wart_r_23", Value(100.0, 3)},
        {"vat_23", Value(23.0, 3)},
        {"wart_r_8", Value(50.0, 3)},
        {"vat_8", Value(4.0, 3)}},
       {"B", "A"},
       {"2", "1"},
       {"8", "23"},
       {"1", "1"}},
      {"exempt only", {{"wart_r_zw", Value(80.0, 3)}}, {"D"}, {"1"}, {"0"}, {"0"}},
      {"not subject and 0 %",
       {{"wart_r_np", Value(10.0, 3)}, {"wart_r_0", Value(5.0, 3)}},
       {"C", "E"},
       {"1", "2"},
       {"0", "0"},
       {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes an entry with the same number, so the register and the headers are emptied
    // first.
    s().zap("REJ");
    s().zap("FAKT");
    invoice(c.rates);
    const std::string xml = exports::accounting_xml_text(cx_);
    EXPECT_THAT(values(xml, "STAWKA_KOD"), ::testing::ElementsAreArray(c.letters));
    EXPECT_THAT(values(xml, "LP"), ::testing::ElementsAreArray(c.lp));
    EXPECT_THAT(values(xml, "STAWKA_POD"), ::testing::ElementsAreArray(c.rate));
    EXPECT_THAT(values(xml, "FLAGA_VAT"), ::testing::ElementsAreArray(c.flag));
  }
}

TEST_F(AccountingXmlTest, HeaderFormsByCase) {
  // The payment letter picks the form: T gives 50, R gives 10 and P gives 20. The storno status
  // changes the document type from 2033 to 2041.
  struct {
    trade::Fields fakt;
    const char *type, *form;
  } cases[] = {{{{"platnosc", Value("T")}}, "2033", "50"},
               {{{"platnosc", Value("R")}}, "2033", "10"},
               {{{"platnosc", Value("P")}, {"status", Value("S")}}, "2041", "20"}};
  for (const auto& c : cases) {
    s().zap("REJ");
    s().zap("FAKT");
    invoice({{"wart_r_23", Value(150.0, 3)}, {"vat_23", Value(34.5, 3)}}, c.fakt);
    const std::string xml = exports::accounting_xml_text(cx_);
    EXPECT_THAT(values(xml, "TYP_DOKUMENTU"), ::testing::ElementsAre(c.type));
    // The form is written in two places, and both must agree.
    EXPECT_THAT(values(xml, "FORMA_PLATNOSCI"), ::testing::ElementsAre(c.form, c.form));
    EXPECT_THAT(values(xml, "KOD_POCZTOWY"), ::testing::ElementsAre("30001"));
    EXPECT_THAT(values(xml, "KOD"), ::testing::ElementsAre("00007"));
    EXPECT_THAT(values(xml, "NAZWA1"), ::testing::ElementsAre("Hurtownia &amp; syn"));
    // The net comes from the header, 184.50 - 27.00 = 157.50, and not from the 150.00 in the
    // register. It is written with a decimal comma.
    EXPECT_THAT(values(xml, "WARTOSC_WALUTA_N"), ::testing::ElementsAre("157,50"));
    // March appears twice, once padded with a zero and once with a space.
    EXPECT_THAT(values(xml, "DEKL_MC"), ::testing::ElementsAre("03", " 3"));
    // This element has an attribute, which values() cannot match, so the whole text is searched
    // for. The 07 comes from xml_wydzial.
    EXPECT_NE(xml.find("<WARTOSC wymiar=\"2.Lokalizacja\">L.07</WARTOSC>"), std::string::npos);
  }
}

TEST_F(AccountingXmlTest, ARateWithoutALetterIsRefused) {
  // The 22 % value has no VAT amount beside it; a net value alone is enough for the refusal. The
  // valid 23 % row does not save the document, and no file is left.
  invoice({{"wart_r_23", Value(100.0, 3)}, {"wart_r_22", Value(10.0, 3)}});
  testkit::TempDir out;
  EXPECT_FALSE(exports::write_accounting_xml(cx_, out.path().string()).ok);
  EXPECT_THAT(dialogs_->last().text, ::testing::HasSubstr("Stawka VAT 22%"));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "FV_00123.xml"));
}

TEST_F(AccountingXmlTest, ACorrectionNamesItsInvoice) {
  const uint32_t first = entry(1, "FV", 2, "00050/24");
  header("FAKT", first, {{"faktura", Value(50.0, 0)}, {"opis", Value("A")}});
  // The correction is seeded last, so the register stands on it when the text is made. It points
  // to its invoice by entry number 1 and the date of that entry.
  invoice({{"wart_r_23", Value(-10.0, 3)}, {"vat_23", Value(-2.3, 3)}},
          {{"status", Value("S")}, {"wartosc", Value(-12.3, 3)}, {"vat", Value(-2.3, 3)}},
          {{"invoice_ne", Value(1.0, 0)}, {"invoice_dt", Value(day(2))}});
  const std::string xml = exports::accounting_xml_text(cx_);
  // The number is put together from the header's 50, the year and the suffix A, without the
  // leading zeros of 00050/24 in the register.
  EXPECT_THAT(values(xml, "NUMER_DOK_KOR"), ::testing::ElementsAre("50/24/A"));
  EXPECT_THAT(values(xml, "KWOTA_PLN"), ::testing::ElementsAre("-12,30"));
}

TEST_F(AccountingXmlTest, TheFileMeetsItsSchema) {
  invoice(
      {{"wart_r_23", Value(100.0, 3)}, {"vat_23", Value(23.0, 3)}, {"wart_r_zw", Value(61.5, 3)}});
  testkit::TempDir out;
  const exports::WrittenFile w = exports::write_accounting_xml(cx_, out.path().string());
  // The path is used below, so the test stops here if nothing was written.
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.path.filename(), "FV_00123.xml");
  const std::string cmd = "xmllint --noout --schema '" + std::string(QEL_SOURCE_DIR) +
                          "/tests/archive/exports/accounting.xsd' '" + w.path.string() +
                          "' >/dev/null 2>&1";
  // xmllint ends with zero when the file is valid. A missing tool or schema gives another code and
  // fails the test too.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace qel::archive::testing
