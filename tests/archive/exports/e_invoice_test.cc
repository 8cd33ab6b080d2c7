// The electronic invoice built from its snapshot: the per-rate summary, the
// number and value forms, corrections, the file's bytes, and the file
// checked by an independent schema and rule set under xmllint.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "archive/exports/e_invoice.h"
#include "archive/exports/xml_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/temp_dir.h"

namespace qel::archive::exports {
namespace {

using ::testing::ElementsAreArray;

// Every value of <tag>…</tag> in the text, in order.
std::vector<std::string> values(const std::string& xml, const std::string& tag) {
  std::vector<std::string> out;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  // A tag is matched only in its bare form, so an element with attributes or one written as <Tag
  // /> is never returned; tests look for those with find(). A missing closing tag yields the rest
  // of the text, which then fails the comparison.
  for (size_t a = xml.find(open); a != std::string::npos; a = xml.find(open, a + 1)) {
    const size_t b = xml.find(close, a);
    out.push_back(xml.substr(a + open.size(), b - a - open.size()));
  }
  return out;
}

Date day(int y, int m, int d) {
  // The result is dereferenced unchecked, so callers must pass a real calendar date.
  return *Date::from_ymd(y, m, d);
}

// The rate is a percentage or a negative code: -1 stands for exempt and -2 for not subject to tax.
ELine line(double qty, double price, int rate) {
  ELine l;
  l.qty = qty;
  l.price = price;
  l.rate = rate;
  l.nazwa = "Towar";
  return l;
}

// Gross and VAT are worked out here from the lines and not by the writer. A test that later
// changes a quantity, price or rate must set the totals again itself.
EInvoice invoice(std::vector<ELine> lines) {
  EInvoice inv;
  inv.number = 123;
  inv.data = day(2023, 5, 10);
  inv.data_s = day(2023, 5, 9);
  inv.termin = day(2023, 5, 24);
  inv.today = day(2023, 5, 11);
  inv.buyer.nip = "PL 123-456-78-90";
  inv.buyer.iln = "5900000000017";
  inv.buyer.nazwa_3 = "00-950 Warszawa";
  inv.seller = {"Firma",       "Sp. z o.o.", "01-234",        "Miasto",
                "ul. Polna 1", "12345",      "521-00-11-222", "PL61 1090 0000"};
  double net = 0, vat = 0;
  for (const ELine& l : lines) {
    // Each line is rounded to hundredths before it is added: -1.5 x 3.333 = -4.9995 counts as
    // -5.00, the same value HeaderAndLineForms expects as that line's NetAmount.
    const double n = text::round_half(l.qty * l.price, 2);
    net += n;
    // The codes -1 and -2 must count as a rate of nought; used as percentages they would take tax
    // off, 7.00 at -1 giving -0.07.
    vat += text::round_half(n * (l.rate > 0 ? l.rate : 0) / 100.0, 2);
  }
  inv.gross = net + vat;
  inv.vat = vat;
  // The move comes last because the loop above still reads the lines.
  inv.lines = std::move(lines);
  return inv;
}

// The vectors run in parallel, one entry for each summary row in the order written. The net values
// are checked twice, as TaxableAmount and as TaxableBasis.
struct RateCase {
  const char* what;
  std::vector<ELine> lines;
  std::vector<std::string> rates, categories, net, tax, subtotal;
};

TEST(EInvoice, EachRateGivesOneSummaryRowInTheOrderOfItsKey) {
  // In the first case 7.00 is exempt (-1) and 3.00 not subject (-2), so exempt comes first;
  // sorting by the bare rate number would swap the two rows. Both print 0.00 and E, and only the
  // amounts tell them apart. A true 0 % rate also prints 0.00, but with category S.
  const RateCase cases[] = {
      {"23, 8, exempt, not subject",
       {line(1, 100, 23), line(2, 10, 8), line(1, 7, -1), line(1, 3, -2)},
       {"0.00", "0.00", "8.00", "23.00"},
       {"E", "E", "S", "S"},
       {"7.00", "3.00", "20.00", "100.00"},
       {"0.00", "0.00", "1.60", "23.00"},
       {"7.00", "3.00", "21.60", "123.00"}},
      {"reverse charge: every line not subject",
       {line(1, 100, -2), line(3, 5, -2)},
       {"0.00"},
       {"E"},
       {"115.00"},
       {"0.00"},
       {"115.00"}},
      {"two lines at 23 %",
       {line(1, 10, 23), line(3, 1.85, 23)},
       {"23.00"},
       {"S"},
       {"15.55"},
       {"3.58"},
       {"19.13"}},
      {"0 % is taxed at nought, not exempt",
       {line(1, 50, 0), line(1, 20, 5)},
       {"0.00", "5.00"},
       {"S", "S"},
       {"50.00", "20.00"},
       {"0.00", "1.00"},
       {"50.00", "21.00"}},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = e_invoice_text(invoice(c.lines));
    // Searching starts at the summary, so tags of the same name earlier in the text cannot add
    // values. If the summary is missing, find() gives npos and substr() throws, which fails the
    // test.
    const std::string sum = xml.substr(xml.find("<Tax-Summary>"));
    EXPECT_THAT(values(sum, "TaxRate"), ElementsAreArray(c.rates));
    EXPECT_THAT(values(sum, "TaxCategoryCode"), ElementsAreArray(c.categories));
    EXPECT_THAT(values(sum, "TaxableAmount"), ElementsAreArray(c.net));
    EXPECT_THAT(values(sum, "TaxableBasis"), ElementsAreArray(c.net));
    EXPECT_THAT(values(sum, "TaxAmount"), ElementsAreArray(c.tax));
    EXPECT_THAT(values(sum, "SubtotalAmount"), ElementsAreArray(c.subtotal));
  }
}

TEST(EInvoice, NumberTextsAndFileNames) {
  // The year is cut to two digits with its leading nought kept, 2009 giving 09. The series loses
  // its trailing blanks while the suffix keeps them ("K  "). With both blank the text still ends
  // in a slash, as in 123/23/.
  struct {
    double number;
    int year;
    const char *series, *suffix, *text;
  } texts[] = {{7, 2024, "A  ", "K  ", "7/24/A/K  "},
               {123, 2023, "   ", "   ", "123/23/"},
               {45, 2009, "B", "", "45/09/B"},
               {123456, 2024, "", "", "123456/24/"}};
  for (const auto& t : texts)
    EXPECT_EQ(invoice_number_text(t.number, day(t.year, 1, 2), t.series, t.suffix), t.text)
        << t.text;
  // The number is padded with noughts to five digits but never cut, so 123456 keeps all six.
  struct {
    char kind;
    double number;
    const char* stem;
  } stems[] = {{'V', 123, "FV_00123"}, {'R', 45, "FR_00045"}, {'V', 123456, "FV_123456"}};
  for (const auto& s : stems) EXPECT_EQ(e_invoice_stem(s.kind, s.number), s.stem);
}

TEST(EInvoice, HeaderAndLineForms) {
  EInvoice inv = invoice({line(2, 12.5, 23), line(0, 0, 23), line(-1.5, 3.333, 8)});
  // An empty date is written as 0000-00-00, the form also expected for the order date of the line
  // that has none.
  inv.data_s = Date();
  inv.lines[0].order_no = " ZAM/7 ";
  inv.lines[0].order_date = day(2023, 4, 30);
  // Only the part before the blank is expected as the EAN. The other written line has no info_1
  // and gives an empty element.
  inv.lines[0].info_1 = "5901234123457 opis";
  const std::string xml = e_invoice_text(inv);
  EXPECT_THAT(values(xml, "SalesDate"), ElementsAreArray({"0000-00-00"}));
  EXPECT_THAT(values(xml, "InvoicePostDate"), ElementsAreArray({"2023-05-11"}));
  // The comment line (quantity nought) is neither written nor counted.
  EXPECT_THAT(values(xml, "LineNumber"), ElementsAreArray({"1", "2"}));
  EXPECT_THAT(values(xml, "TotalLines"), ElementsAreArray({"2"}));
  EXPECT_THAT(values(xml, "InvoiceQuantity"), ElementsAreArray({"2.000", "-1.500"}));
  EXPECT_THAT(values(xml, "NetAmount"), ElementsAreArray({"25.00", "-5.00"}));
  EXPECT_THAT(values(xml, "EAN"), ElementsAreArray({"5901234123457", ""}));
  EXPECT_THAT(values(xml, "BuyerOrderNumber"), ElementsAreArray({"ZAM/7", ""}));
  EXPECT_THAT(values(xml, "BuyerOrderDate"), ElementsAreArray({"2023-04-30", "0000-00-00"}));
  // The buyer comes before the seller. Blanks and dashes are dropped from the tax number, but a
  // country prefix stays.
  EXPECT_THAT(values(xml, "TaxID"), ElementsAreArray({"PL1234567890", "5210011222"}));
  // The buyer's postal code and town are both split out of nazwa_3, "00-950 Warszawa", while the
  // seller holds them in separate fields.
  EXPECT_THAT(values(xml, "PostalCode"),
              ElementsAreArray({"<![CDATA[00-950]]>", "<![CDATA[01-234]]>"}));
  EXPECT_THAT(values(xml, "CityName"),
              ElementsAreArray({"<![CDATA[Warszawa]]>", "<![CDATA[Miasto]]>"}));
  EXPECT_NE(xml.find("\r\n<InvoicePaymentTerms />\r\n"), std::string::npos);
  EXPECT_NE(xml.find("<InvoiceReferenceNumber />"), std::string::npos);
}

TEST(EInvoice, TheFunctionCodeMarksCorrections) {
  // Either a negative gross or the correction flag gives C; the last case shows that a correction
  // with a positive gross is still C.
  struct {
    double gross;
    bool correction;
    const char* code;
  } cases[] = {{100, false, "O"}, {-100, false, "C"}, {-100, true, "C"}, {100, true, "C"}};
  for (const auto& c : cases) {
    EInvoice inv = invoice({line(1, 1, 23)});
    inv.gross = c.gross;
    inv.correction = c.correction;
    // The corrected number and date are filled in for every case, so the empty expectation below
    // proves that the flag alone decides whether they are written.
    inv.corrected_number = "99/23/";
    inv.corrected_date = day(2023, 3, 1);
    const std::string xml = e_invoice_text(inv);
    EXPECT_THAT(values(xml, "DocumentFunctionCode"), ElementsAreArray({c.code})) << c.gross;
    EXPECT_THAT(values(xml, "InvoiceReferenceNumber"),
                c.correction ? std::vector<std::string>{"99/23/"} : std::vector<std::string>{});
    if (c.correction) {
      EXPECT_THAT(values(xml, "InvoiceReferenceDate"), ElementsAreArray({"2023-03-01"}));
    }
  }
}

TEST(EInvoice, TextIsEscapedAndWrittenInWindows1250WithCrLf) {
  EInvoice inv = invoice({line(1, 1, 23)});
  inv.lines[0].kod_prod = "A&B<1>";
  // The sequence ]]> would end a CDATA section early, so the writer closes the section after ]]
  // and opens a new one before >. A reader joins the two and gets the name back unchanged.
  inv.lines[0].nazwa = "Łożysko ]]> kulkowe";
  // Inside CDATA the ampersand stays raw, unlike in SupplierItemCode, which is escaped. The two
  // name fields are trimmed and joined with one blank.
  inv.buyer.nazwa_1 = "Żak & syn";
  inv.buyer.nazwa_2 = "  sp.j. ";
  const std::string xml = e_invoice_text(inv);
  EXPECT_THAT(values(xml, "SupplierItemCode"), ElementsAreArray({"A&amp;B&lt;1&gt;"}));
  EXPECT_THAT(values(xml, "ItemDescription"),
              ElementsAreArray({"<![CDATA[Łożysko ]]]]><![CDATA[> kulkowe]]>"}));
  EXPECT_EQ(values(xml, "Name")[0], "<![CDATA[Żak & syn sp.j.]]>");
  EXPECT_EQ(
      xml.rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>\r\n", 0), 0u);
  for (size_t at = xml.find('\n'); at != std::string::npos; at = xml.find('\n', at + 1))
    ASSERT_EQ(xml[at - 1], '\r') << at;
  // e_invoice_text() returns UTF-8 although its header names Windows-1250, so whoever writes the
  // file must convert it first.
  const std::string bytes = text::from_utf8(xml, text::CodePage::Win1250);
  EXPECT_NE(bytes.find("\xa3o\xbfysko"), std::string::npos);  // Ł ż in Windows-1250
}

// xmllint's answer over a file: 0 when it validates.
int xmllint(const std::string& how, const std::string& check, const std::string& file) {
  // The answer is the raw status of std::system(), and the tool's output is thrown away. A missing
  // xmllint also gives a value other than 0, so a check that expects failure means something only
  // beside ones that expect 0.
  const std::string cmd = "xmllint --noout " + how + " '" + std::string(QEL_SOURCE_DIR) +
                          "/tests/archive/exports/" + check + "' '" + file + "' >/dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST(EInvoice, FilesMeetTheSchemaAndTheSumRules) {
  testkit::TempDir dir;
  // The second invoice adds a comment line and a tax that rounds to nothing (0.07 at 5 % is
  // 0.0035); the third has no lines at all and must still pass.
  std::vector<EInvoice> invoices = {
      invoice({line(1, 100, 23), line(2, 10, 8), line(1, 7, -1), line(1, 3, -2)}),
      invoice({line(3, 19.99, 23), line(0, 0, 23), line(7, 0.01, 5)}), invoice({})};
  invoices[1].lines[0].nazwa = "A ]]> & <b>";
  invoices[1].data_s = Date();
  int n = 0;
  for (const EInvoice& inv : invoices) {
    const std::string file = (dir.path() / ("f" + std::to_string(++n) + ".xml")).string();
    ASSERT_TRUE(write_whole(file, text::from_utf8(e_invoice_text(inv), text::CodePage::Win1250)));
    EXPECT_EQ(xmllint("--schema", "e_invoice.xsd", file), 0) << file;
    EXPECT_EQ(xmllint("--schematron", "e_invoice.sch", file), 0) << file;
  }
  // The rules are live: a gross total off by a hundredth fails them.
  EInvoice off = invoices[0];
  off.vat += 0.01;
  const std::string bad = (dir.path() / "bad.xml").string();
  std::string text = e_invoice_text(off);
  const size_t at = text.find("<TotalGrossAmount>");
  // Only the text up to the next < is replaced, so the closing tag stays and the file remains well
  // formed. It then fails on its sums, not on its syntax: 1.00 stands against lines of 130.00 net.
  text.replace(at, text.find('<', at + 1) - at, "<TotalGrossAmount>1.00");
  ASSERT_TRUE(write_whole(bad, text));
  EXPECT_NE(xmllint("--schematron", "e_invoice.sch", bad), 0);
}

}  // namespace
}  // namespace qel::archive::exports
