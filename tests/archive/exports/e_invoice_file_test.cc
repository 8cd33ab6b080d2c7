// The electronic invoice of a registered document read from the archive's
// tables and written into a folder: parties and goods from their cards, a
// correction's pairs and reference, replacing a file of the same name.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/archive_fixture.h"
#include "archive/exports/e_invoice.h"
#include "archive/exports/e_invoice_file.h"
#include "archive/work_sets.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::archive::testing {
namespace {

using exports::EInvoice;
using ::testing::ElementsAre;

// Seeds the customer, one goods card and the customer's own code for those goods, so that the
// exporter has to look things up in several tables. A test makes the ROB work set, fills it
// through rob() and leaves the register on the document to export, because the reader and the
// writer are given no record number. Files go into a separate temporary folder, where name clashes
// and leftovers can be seen.
class EInvoiceFileTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(7.0, 0)},
                                    {"nazwa_1", Value("Hurtownia")},
                                    {"nazwa_2", Value("Nowak")},
                                    {"nazwa_3", Value("00-950 Warszawa")},
                                    {"nazwa_4", Value("ul. Długa 5")},
                                    {"nip", Value("PL525-000-1122")},
                                    {"iln", Value(" 590123 ")},
                                    {"nasz_kod", Value("K-12")}}));
    goods(11, {{"nazwa", Value("Filtr oleju")},
               {"kod_prod", Value("F-11")},
               {"info_1", Value("5901234123457")},
               {"pkwiu", Value("28.29")}});
    ASSERT_TRUE(s().append_blank("OZN"));
    // Ties goods 11 to customer 7 under the name that customer uses.
    ASSERT_TRUE(s().replace("OZN", {{"kontrahent", Value(7.0, 0)},
                                    {"indeks", Value(11.0, 0)},
                                    {"oznaczenie", Value("NASZ-FILTR-123")}}));
    cx_.vars->set("xml_iln", Value("12345"));
    cx_.vars->set("std_nip", Value("521-00-11-222"));
  }
  // An FV entry with its sales header, standing on both.
  uint32_t invoice(double ne, double number, int d, double gross, double vat,
                   const trade::Fields& rej = {}) {
    // The register gets an empty document text, so the number in the file has to come from the
    // header: 123, the year and the suffix A give 123/24/A.
    const uint32_t r = entry(ne, "FV", d, "", rej);
    header("FAKT", r,
           {{"faktura", Value(number, 0)},
            {"rodzaj", Value("V")},
            {"opis", Value("A")},
            {"nabywca", Value(7.0, 0)},
            {"odbiorca", Value(7.0, 0)},
            {"wartosc", Value(gross, 3)},
            {"vat", Value(vat, 3)}});
    s().go(r, "REJ");
    return r;
  }
  // Needs make_rob_view to have run, since it appends to ROB.
  void rob(const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank("ROB"));
    ASSERT_TRUE(s().replace("ROB", f));
  }
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The file is in Windows-1250, so it is converted before being compared with UTF-8 text.
    // Binary reading leaves its line ends as they are.
    return text::to_utf8(ss.str(), text::CodePage::Win1250);
  }
  testkit::TempDir out_;
};

TEST_F(EInvoiceFileTest, PartiesAndGoodsComeFromTheirCards) {
  invoice(1, 123, 4, 123, 23);
  ASSERT_TRUE(make_rob_view(cx_));
  rob({{"indeks", Value(11.0, 0)},
       {"ilosc", Value(1.0, 3)},
       {"cenar", Value(100.0, 4)},
       {"vat", Value(23.0, 0)}});
  rob({{"indeks", Value(999.0, 0)},
       {"ilosc", Value(1.0, 3)},
       {"cenar", Value(0.0, 4)},
       {"vat", Value(23.0, 0)}});  // transport: no goods card
  const EInvoice inv = exports::read_e_invoice(cx_);
  const std::string xml = exports::e_invoice_text(inv);
  // Four characters are compared, so padding after the code does not matter.
  EXPECT_EQ(inv.buyer.nasz_kod.substr(0, 4), "K-12");
  // Finds elements without attributes, in document order, and keeps empty ones as empty strings.
  auto v = [&](const char* tag) {
    std::vector<std::string> out;
    const std::string o = std::string("<") + tag + ">", c = std::string("</") + tag + ">";
    for (size_t a = xml.find(o); a != std::string::npos; a = xml.find(o, a + 1))
      out.push_back(xml.substr(a + o.size(), xml.find(c, a) - a - o.size()));
    return out;
  };
  // The customer's number appears once, without its spaces, and the one from xml_iln twice.
  EXPECT_THAT(v("ILN"), ElementsAre("590123", "12345", "12345"));
  EXPECT_THAT(v("TaxID"), ElementsAre("PL5250001122", "5210011222"));
  EXPECT_THAT(v("StreetAndNumber")[0], "<![CDATA[ul. Długa 5]]>");
  // The second row has index 999 and no card. Its elements are written empty and not left out, so
  // each line keeps its place. NASZ-FILTR-123 comes out as its first ten characters.
  EXPECT_THAT(v("BuyerItemCode"), ElementsAre("NASZ-FILTR", ""));
  EXPECT_THAT(v("SupplierItemCode"), ElementsAre("F-11", ""));
  EXPECT_THAT(v("ReferenceNumber"), ElementsAre("28.29", ""));
  EXPECT_THAT(v("DeliveryLocationNumber"), ElementsAre("590123", "590123"));
  EXPECT_THAT(v("InvoiceNumber"), ElementsAre("123/24/A"));
  EXPECT_THAT(v("DocumentFunctionCode"), ElementsAre("O"));
}

TEST_F(EInvoiceFileTest, ACorrectionNamesItsInvoiceAndWritesEachPairAsTwoLines) {
  invoice(1, 50, 2, 246, 46);
  // The correction is created second, so the register stands on it. Its entry number and date
  // together point to invoice 50, whose header supplies the reference 50/24/A.
  invoice(2, 51, 6, 12.3, 2.3, {{"invoice_ne", Value(1.0, 0)}, {"invoice_dt", Value(day(2))}});
  ASSERT_TRUE(make_rob_view(cx_));
  // One row holds both states: 2 pieces at 100.00 taken back and 2 at 105.00 given instead. The
  // lines are -200.00 and 210.00, so the net rises by 10.00, which with 2.30 VAT is the 12.30 in
  // the header.
  rob({{"indeks", Value(11.0, 0)},
       {"ilosc", Value(-2.0, 3)},
       {"cenar", Value(100.0, 4)},
       {"vat", Value(23.0, 0)},
       {"n_ilosc", Value(2.0, 3)},
       {"n_cenar", Value(105.0, 4)},
       {"n_vat", Value(23.0, 0)},
       {"subkonto", Value(2.0, 0)}});
  const EInvoice inv = exports::read_e_invoice(cx_);
  // Both lines are indexed below, so the test stops here if the row was not split.
  ASSERT_EQ(inv.lines.size(), 2u);
  EXPECT_EQ(inv.lines[0].qty, -2);
  EXPECT_EQ(inv.lines[1].price, 105);
  const std::string xml = exports::e_invoice_text(inv);
  EXPECT_NE(xml.find("<DocumentFunctionCode>C</DocumentFunctionCode>"), std::string::npos);
  EXPECT_NE(xml.find("<InvoiceReferenceNumber>50/24/A</InvoiceReferenceNumber>"),
            std::string::npos);
  EXPECT_NE(xml.find("<InvoiceReferenceDate>2024-03-02</InvoiceReferenceDate>"), std::string::npos);
  EXPECT_NE(xml.find("<TotalLines>2</TotalLines>"), std::string::npos);
  EXPECT_NE(xml.find("<NetAmount>-200.00</NetAmount>"), std::string::npos);
  EXPECT_NE(xml.find("<NetAmount>210.00</NetAmount>"), std::string::npos);
}

TEST_F(EInvoiceFileTest, AFileOfAnotherInvoiceIsReplacedOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(make_rob_view(cx_));
  rob({{"indeks", Value(11.0, 0)},
       {"ilosc", Value(1.0, 3)},
       {"cenar", Value(10.0, 4)},
       {"vat", Value(23.0, 0)}});
  const uint32_t first = invoice(1, 123, 4, 12.3, 2.3);
  const exports::WrittenFile w = exports::write_e_invoice(cx_, out_.path().string());
  ASSERT_TRUE(w.ok);
  // The name has the kind and the number filled to five digits but no year. That is why invoices
  // of two years can claim the same file.
  EXPECT_EQ(w.stem, "FV_00123");
  EXPECT_EQ(w.path.filename(), "FV_00123.xml");
  EXPECT_EQ(read(w.path), w.preview);
  // The folder is remembered in xml_pth after a successful write.
  EXPECT_EQ(cx_.vars->get("xml_pth").text(), out_.path().string());
  EXPECT_EQ(dialogs_->last().text, "Zapisano plik: " + w.path.string());
  // The same invoice again replaces its file without asking.
  s().go(first, "REJ");
  // One more dialog is expected, the message that the file was saved. A question before replacing
  // would make it two.
  const size_t shown = dialogs_->shown().size();
  ASSERT_TRUE(exports::write_e_invoice(cx_, out_.path().string()).ok);
  EXPECT_EQ(dialogs_->shown().size(), shown + 1);
  // Invoice 123 of another year takes the same name: the user is asked first.
  const uint32_t other = entry(9, "FV", 5, "");
  header("FAKT", other,
         {{"faktura", Value(123.0, 0)},
          {"rodzaj", Value("V")},
          {"data", Value(*Date::from_ymd(2025, 1, 5))}});
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(exports::write_e_invoice(cx_, out_.path().string()).ok);
  // After the No the first invoice must still be whole in the file, so the refusal has to come
  // before anything is overwritten.
  EXPECT_NE(read(w.path).find("<InvoiceNumber>123/24/A</InvoiceNumber>"), std::string::npos);
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(exports::write_e_invoice(cx_, out_.path().string()).ok);
  EXPECT_NE(read(w.path).find("<InvoiceNumber>123/25/</InvoiceNumber>"), std::string::npos);
  // The replaced file leaves no temporary copy next to it.
  EXPECT_FALSE(std::filesystem::exists(w.path.string() + ".tmp"));
}

TEST_F(EInvoiceFileTest, AFolderThatCannotTakeTheFileLeavesNothingBehind) {
  invoice(1, 7, 4, 0, 0);
  ASSERT_TRUE(make_rob_view(cx_));
  // The folder does not exist. The export reports the failure and does not create it.
  const std::string missing = (out_.path() / "brak").string();
  EXPECT_FALSE(exports::write_e_invoice(cx_, missing).ok);
  EXPECT_EQ(dialogs_->last().text, "Zapis nieudany - powtórz go...");
  EXPECT_FALSE(std::filesystem::exists(out_.path() / "brak"));
}

}  // namespace
}  // namespace qel::archive::testing
