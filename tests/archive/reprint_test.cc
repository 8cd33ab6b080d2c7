// The reprint of a registered stock document from the document view, read
// back from its PDF; a stock workstation's header values stay its own.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "archive/delivery_check.h"
#include "archive/pok_dok.h"
#include "archive/reprint.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "data/files.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

// Reprints registered documents into PDF files in the test's folder and checks the text that the
// pdftotext program reads back. The tests that print add the entry with its lines, and a header
// where one is needed, make ROB, put REJ on the entry and open a DocumentView. That view goes to
// reprint_stock or reprint_sales. Pages are counted by the form feed pdftotext writes after each
// page. Layout choice is tested separately, without printing.
std::string pdf_text(const std::filesystem::path& pdf) {
  std::string text;
  // The layout option keeps words of one printed row together, the quotes allow spaces in the
  // path, and the final dash sends the text to standard output.
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  // If the program cannot be run the text stays empty, and the comparisons in the tests then fail.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  return text;
}

class ReprintTest : public ArchiveTest {};

TEST_F(ReprintTest, AStockDocumentIsReprintedWithItsOwnHeader) {
  goods(5, {{"nazwa", Value("Śruba M6")}, {"kod_prod", Value("S-M6")}});
  const uint32_t r = entry(7, "PW", 4, "00007/24/MG", {{"wart_r", Value(6.0, 3)}});
  line(r, 5, 3, 2, 2);
  // A stock workstation is entering document 12 meanwhile.
  cx_.vars->set("mm_numer", Value(12));
  // The workstation's kind differs from the document's PW, so a header printed from the wrong
  // values would show at once.
  cx_.vars->set("mm_rodzaj", Value("RW."));
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  DocumentView v(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  const auto pdf = dir_.path() / "pw.pdf";
  ASSERT_TRUE(reprint_stock(cx_, v, 1, print_options(false, false, 1), pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("DOKUMENT MAGAZYNOWY PW. nr 00007/24/MG"));
  EXPECT_THAT(text, ::testing::HasSubstr("S-M6"));
  // 3 × 2.00, printed with a decimal comma.
  EXPECT_THAT(text, ::testing::HasSubstr("6,00"));
  // The reprint needs header values of its own, but the workstation's number and kind must read as
  // before once it ends.
  EXPECT_EQ(trade::var_num(cx_, "mm_numer"), 12);
  EXPECT_EQ(trade::var_text(cx_, "mm_rodzaj"), "RW.");
  // The working table of the printout must not stay open after it.
  EXPECT_FALSE(trade::is_open(s(), "DOK_DR"));
}

TEST_F(ReprintTest, AReceiptOffersLabelsOnePerPieceWithoutTheTransportLine) {
  // The label program's stand-in keeps the file it got.
  const auto bin = dir_.path() / "lab";
  std::filesystem::create_directories(bin);
  // The script copies its second argument, the label file, to where the test can read it. The
  // stream is a temporary, closed at the end of the statement, so the script is complete before it
  // is run.
  std::ofstream(bin / "KJ_LAB_PRINT")
      << "#!/bin/sh\ncp \"$2\" \"" << (bin / "copy").string() << "\"\n";
  // A newly written file is not executable, so the right to run it is given here.
  std::filesystem::permissions(bin / "KJ_LAB_PRINT", std::filesystem::perms::owner_all);
  cx_.vars->set("std_lab_pth", Value(bin.string()));
  cx_.vars->set("std_lab_typ", Value("SZT"));
  cx_.vars->set("std_lab_etk", Value("1"));
  goods(5, {{"nazwa", Value("Śruba; M6")}, {"kod_prod", Value("S-M6")}});
  const uint32_t r = entry(8, "PZ", 4, "00008/24");
  line(r, 5, 2.5, 2, 2);
  // Transport costs are not goods on a shelf; this line must not bring a label.
  line(r, 99999999, 1, 10, 10);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  DocumentView v(cx_, {r, 8, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  // Set beforehand, because the question about labels comes up during the reprint.
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(reprint_stock(cx_, v, 2, print_options(false, false, 1), dir_.path() / "pz.pdf"));
  EXPECT_EQ(dialogs_->last().title, "Jedna nalepka do każdej sztuki towaru");
  std::ifstream in(bin / "copy", std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One line for the goods: the current day, not the entry's 4 March, then index, code and name.
  // The semicolon in the name became a comma, since semicolons separate the fields. Quantity 2.5
  // gives 3 labels.
  EXPECT_EQ(all, "2024-03-05;5;S-M6;Śruba, M6;;3\r\n");
}

TEST_F(ReprintTest, AnInvoiceIsReprintedInTwoCopiesTitledByItsDate) {
  customer_card(12, "Firma Dwanaście");
  goods(5, {{"nazwa", Value("Śruba M6")}});
  // The two dates lie on either side of the change: the last day of 2012 still has "FAKTURA VAT",
  // the first of 2013 has "FAKTURA".
  struct Case {
    Date date;
    const char* title;
  } cases[] = {{*Date::from_ymd(2012, 12, 31), "FAKTURA VAT nr 00007/12"},
               {*Date::from_ymd(2013, 1, 1), "FAKTURA nr 00007/13"}};
  double ne = 7;
  for (const Case& c : cases) {
    const std::string year = c.date.year() == 2012 ? "12" : "13";
    const uint32_t r =
        entry(ne, "FV", 4, "00007/" + year, {{"data", Value(c.date)}, {"kontrahent", Value(12)}});
    header("FAKT", r,
           {{"faktura", Value(7)}, {"rok", Value(std::stoi(year))}, {"nabywca", Value(12)}});
    line(r, 5, 2, 4, 10);
    s().go(s().reccount("OBR"), "OBR");
    s().replace("OBR", {{"vat", Value(23)}});
    ASSERT_TRUE(make_rob_view(cx_));
    s().go(r, "REJ");
    // The entry was added with the same number; it is raised here, at its last use in the round,
    // so the next invoice gets a new one.
    DocumentView v(cx_, {r, ne++, c.date, trade::val(s(), "REJ", "time_rej").datetime(), 0});
    ASSERT_TRUE(v.open());
    const auto pdf = dir_.path() / ("fv" + year + ".pdf");
    ASSERT_TRUE(reprint_sales(cx_, v, 1, print_options(false, false, 1), "Nowak", "", pdf));
    const std::string text = pdf_text(pdf);
    EXPECT_THAT(text, ::testing::HasSubstr(c.title));
    EXPECT_THAT(text, ::testing::HasSubstr("Firma Dwanaście"));
    // Both copies, one page each.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  }
}

TEST_F(ReprintTest, ACurrencyInvoiceIsReprintedWithItsCurrencyTotalsAndRate) {
  // Within this test the name hides the fixture's day(), so the view below takes this date and not
  // day(4) as in the other tests.
  const Date day = *Date::from_ymd(2024, 3, 5);
  const uint32_t r = entry(9, "FV", 4, "00009/24",
                           {{"data", Value(day)},
                            {"kontrahent", Value(12)},
                            {"tabela", Value("045")},
                            {"tab_data", Value(day)}});
  // The line is worth 2 × 10.00, so the 49.92 looked for in the print can come from nowhere but
  // the header's stored currency total. The rate is printed with its six decimals.
  header("FAKT", r,
         {{"faktura", Value(9)},
          {"rok", Value(24)},
          {"nabywca", Value(12)},
          {"waluta", Value("EUR")},
          {"wartosc_t", Value(49.92, 3)},
          {"vat_t", Value(9.33, 3)},
          {"kurs_fakt", Value(4.31, 6)}});
  line(r, 5, 2, 4, 10);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  DocumentView v(cx_, {r, 9, day, trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  const auto pdf = dir_.path() / "fv_eur.pdf";
  ASSERT_TRUE(reprint_sales(cx_, v, 1, print_options(false, false, 1), "Nowak", "", pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("Wartość w walucie EUR"));
  EXPECT_THAT(text, ::testing::HasSubstr("49.92"));
  EXPECT_THAT(text, ::testing::HasSubstr("4.310000"));
  EXPECT_THAT(text, ::testing::HasSubstr("tabela nr 045"));
}

// A file that is missing or cannot be read gives empty text and so 0 pages.
int pdf_pages(const std::filesystem::path& pdf) {
  const std::string text = pdf_text(pdf);
  return static_cast<int>(std::count(text.begin(), text.end(), '\f'));
}

// Which correction layout the sales settings choose, as the invoice's.
TEST_F(ReprintTest, TheSettingsChooseTheCorrectionLayoutAsTheInvoices) {
  // The German layout comes first, whatever the logo settings. Without it, logo_fak "N" gives
  // fakt_kdr.xml. With "T", logo_db "N" gives fakt_kdrl.xml, and if both are "T" the currency
  // decides between fakt_kdrd.xml and fakt_kld.xml.
  struct Case {
    bool german;
    const char *logo_fak, *logo_db;
    bool currency;
    const char* layout;
  } cases[] = {{true, "T", "T", true, "fakt_grk.xml"},
               {false, "N", "T", true, "fakt_kdr.xml"},
               {false, "T", "T", true, "fakt_kdrd.xml"},
               {false, "T", "N", false, "fakt_kdrl.xml"},
               {false, "T", "T", false, "fakt_kld.xml"}};
  for (const Case& c : cases) {
    // German is switched on by the mere presence of this file, so an empty one will do.
    const auto ger = data::data_file(cx_, "LANG.GER");
    // With an error code, removing a file that is not there does not throw.
    std::error_code ec;
    if (c.german)
      std::ofstream(ger) << "";
    else
      std::filesystem::remove(ger, ec);
    cx_.vars->set("mb_logo_fak", Value(c.logo_fak));
    cx_.vars->set("mb_logo_db", Value(c.logo_db));
    EXPECT_EQ(correction_layout(cx_, c.currency), c.layout) << c.layout;
    const auto layout = archive_layouts(cx_) / c.layout;
    // The name alone is not enough: the chosen layout has to exist in the archive's folder.
    EXPECT_TRUE(std::filesystem::exists(layout)) << layout;
  }
}

// A format D letterhead invoice prints the back of its first page in the
// same job, and the goods-issue note after the copies when asked.
TEST_F(ReprintTest, AFormatDInvoiceHasItsBackPageAndTheIssueNoteFollows) {
  customer_card(12, "Firma Dwanaście");
  goods(5, {{"nazwa", Value("Śruba M6")}, {"kod_prod", Value("S-M6")}});
  const uint32_t r = entry(7, "FV", 4, "00007/24", {{"kontrahent", Value(12)}});
  header(
      "FAKT", r,
      {{"faktura", Value(7)}, {"rok", Value(24)}, {"nabywca", Value(12)}, {"odbiorca", Value(12)}});
  line(r, 5, 2, 4, 10);
  line(r, 0, 0, 0, 0);  // a text line: not on the issue note
  // An empty file is enough here, as the test counts pages and does not look at the picture.
  const auto graf = dir_.path() / "tyl.jpg";
  std::ofstream(graf) << "";
  cx_.vars->set("mb_logo_fak", Value("T"));
  cx_.vars->set("mb_logo_db", Value("T"));
  cx_.vars->set("mb_logo_graf", Value(graf.string()));
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  DocumentView v(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  const auto pdf = dir_.path() / "fv.pdf";
  ASSERT_TRUE(reprint_sales(cx_, v, 2, print_options(false, true, 1), "", "", pdf));
  EXPECT_EQ(pdf_pages(pdf), 3) << "copy 1, its back page, copy 2";
  // The note goes into a file of its own beside the invoice: fv.pdf gives fv_wz.pdf.
  const std::string wz = pdf_text(dir_.path() / "fv_wz.pdf");
  EXPECT_THAT(wz, ::testing::HasSubstr("DOWÓD WYDANIA (WZ)"));
  EXPECT_THAT(wz, ::testing::HasSubstr("S-M6"));
  // Without the graphic file the copies come alone.
  cx_.vars->set("mb_logo_graf", Value((dir_.path() / "none.jpg").string()));
  // The same open view is printed a second time into the same file, so the page count below is
  // that of the new print.
  ASSERT_TRUE(reprint_sales(cx_, v, 1, print_options(false, false, 1), "", "", pdf));
  EXPECT_EQ(pdf_pages(pdf), 2);
}

// A cost correction of a purchase prints as one, and an EU purchase has its
// internal invoice printed after it; the footer holds the stored VAT.
TEST_F(ReprintTest, ACostCorrectionAndAnEuPurchasePrintTheirOwnLayouts) {
  goods(5, {{"nazwa", Value("Śruba M6")}, {"kod_prod", Value("S-M6")}});
  // The amounts are negative: 3 × -2.00 = -6.00 net, with a stored VAT of -1.38.
  const uint32_t zw = entry(8, "ZW", 4, "KOR 1/24",
                            {{"wart_r", Value(-6.0, 3)},
                             {"wart_r_23", Value(-6.0, 3)},
                             {"vat_23", Value(-1.38, 3)},
                             {"dokument_k", Value("FS 12/24")}});
  line(zw, 5, 3, -2, -2);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(zw, "REJ");
  DocumentView v(cx_, {zw, 8, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  const auto pdf = dir_.path() / "zw.pdf";
  ASSERT_TRUE(reprint_stock(cx_, v, 1, print_options(false, false, 1), pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("KOREKTA KOSZTU WŁASNEGO"));
  // -6.00 + -1.38.
  EXPECT_THAT(text, ::testing::HasSubstr("-7.38")) << "the gross from the stored VAT";

  const uint32_t pz = entry(9, "PZ", 4, "00009/24",
                            {{"wart_r", Value(20.0, 3)},
                             {"wart_r_23", Value(20.0, 3)},
                             {"vat_23", Value(4.6, 3)},
                             {"kontrahent", Value(3)}});
  // The DOST header with "U" in stat_ue makes this an EU purchase, and num_wewn gives the number
  // of its internal invoice.
  header("DOST", pz, {{"stat_ue", Value("U")}, {"num_wewn", Value(4)}, {"dostawca", Value(3)}});
  line(pz, 5, 2, 10, 10);
  // ROB is made afresh for the second document, whose rows must not mix with those of the
  // correction.
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(pz, "REJ");
  DocumentView p(cx_, {pz, 9, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(p.open());
  const auto pz_pdf = dir_.path() / "pz.pdf";
  ASSERT_TRUE(reprint_stock(cx_, p, 1, print_options(false, false, 1), pz_pdf));
  // The internal invoice is written beside the receipt with "_fw" added to the name; the cost
  // correction printed earlier must not have one.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "pz_fw.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "zw_fw.pdf"));
}

}  // namespace
}  // namespace qel::archive::testing
