// Printing: the layouts of each kind in one job per printing (read back
// from the PDF), the printed marks, the category text and the label file
// handed to the label program.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stock/registration/printing.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;

// Has pdftotext write the text beside the PDF, as wydruk.pdf.txt, and reads that back. A command
// that fails gives an empty text, so a count of a heading then comes out as 0. The paths stand in
// single quotes for the shell and must hold none themselves.
std::string pdf_text(const fs::path& pdf) {
  const fs::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream in(txt);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PrintingTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be asked for here before its tables are used.
    if (HasFatalFailure()) return;
    supplier(123, "U");
    goods(7, {{"kod_prod", Value("AB-7")}, {"nazwa", Value("Filtr oleju")}});
    d().pdf_file = dir_.path() / "wydruk.pdf";
  }
  // Leaves a registered purchase of two pieces at 10. The window accepts the document in
  // bt_rej_dok and posts it in bt_rej2, so their order matters. With dnf set the invoice layout is
  // left out of the printout.
  void purchase(bool dnf = false) {
    start("PZ.", 123);
    d().set("pole_dok", Value("FV 9/24"));
    d().set("pole_datas", Value(cx_.clock().today()));
    d().set("pole_termin", Value(cx_.clock().today()));
    d().set("ch_dnf", Value(dnf));
    d().c("lab_forma").caption = "PRZELEW";
    d().set("pole_kod_prod", Value("AB-7"));
    line(7, 2, 10, 0, 0);
    d().bt_rej_dok();
    d().bt_rej2();
    ASSERT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  }
};

TEST_F(PrintingTest, TheDocumentIsPrintedFromItsSnapshotLeavingTheMarksToTheWindow) {
  purchase();
  PrintRequest request;
  request.pdf_file = dir_.path() / "snapshot.pdf";
  const Printed printed =
      DocumentPrint(cx_, d().registration_snapshot(d().warehouse()), request).print();
  EXPECT_TRUE(printed.went_out) << cx_.errors().last().message;
  EXPECT_EQ(printed.layouts, (std::vector<std::string>{"dok_drpz", "dok_drfw"}));
  EXPECT_EQ(occurrences(pdf_text(request.pdf_file), "PRZYJĘCIE - ZAKUP"), 1u);
  // Printing from a snapshot leaves the window's own list and mm_wydruk alone; pole_druk is what
  // changes them in the tests below.
  EXPECT_TRUE(d().printed_layouts.empty());
  EXPECT_FALSE(cx_.vars->get("mm_wydruk").logical());
  EXPECT_EQ(s().area_of("DOK_DR"), 0);
}

TEST_F(PrintingTest, AnEuPurchaseInTwoCopiesPrintsReceiptAndInvoiceByTurns) {
  cx_.vars->set("std_il_dok", Value(2));
  purchase();
  // Cleared so that the list holds only what the next pole_druk prints.
  d().printed_layouts.clear();
  d().pole_druk(1);
  // The copies come as whole sets, receipt then invoice, and not as two receipts followed by two
  // invoices.
  EXPECT_EQ(d().printed_layouts,
            (std::vector<std::string>{"dok_drpz", "dok_drfw", "dok_drpz", "dok_drfw"}));
  const std::string text = pdf_text(d().pdf_file);
  EXPECT_EQ(occurrences(text, "PRZYJĘCIE - ZAKUP"), 2u) << text;
  EXPECT_EQ(occurrences(text, "FAKTURA WEWNĘTRZNA"), 2u);
  EXPECT_THAT(text, ::testing::HasSubstr("AB-7"));
  EXPECT_THAT(text, ::testing::HasSubstr("00001/24/_01"));
  EXPECT_TRUE(cx_.vars->get("mm_wydruk").logical());
  ASSERT_TRUE(d().station_row(1));
  EXPECT_EQ(trade::txt(s(), "STN", "po_dr"), "T");
}

TEST_F(PrintingTest, WithoutInvoiceOnlyTheReceiptAndWithoutPricesNoAmounts) {
  purchase(true);
  d().printed_layouts.clear();
  // Argument 2 prints without prices and sets bez_cen; the amount looked for below is the line's 2
  // x 10, written with a decimal comma.
  d().pole_druk(2);
  EXPECT_EQ(d().printed_layouts, (std::vector<std::string>{"dok_drpz"}));
  EXPECT_TRUE(cx_.vars->get("bez_cen").logical());
  EXPECT_THAT(pdf_text(d().pdf_file), ::testing::Not(::testing::HasSubstr("20,00")));
}

TEST_F(PrintingTest, APrintoutThatDidNotGoOutLeavesTheDocumentUnprinted) {
  purchase();
  // Without a PDF path the printout goes by way of the printer dialog, whose cancelling is queued
  // before pole_druk asks.
  d().pdf_file.clear();
  dialogs_->cancel();  // the printer dialog
  d().pole_druk(1);
  EXPECT_FALSE(cx_.vars->get("mm_wydruk").logical());
  ASSERT_TRUE(d().station_row(1));
  EXPECT_EQ(trade::txt(s(), "STN", "po_dr"), "N");
}

TEST_F(PrintingTest, TheCategoryOfATransferNamesBothWarehouses) {
  category("MM", 7, "Przesunięcia");
  EXPECT_EQ(kat_op(cx_, "MM.", 7, 3, 12), "[0007]  -  Przesunięcia    (03 > 12)");
  // Warehouse 8 is no category on file here: the number and name drop out, while the two
  // warehouses are still named.
  EXPECT_EQ(kat_op(cx_, "MM.", 8, 3, 12), "    (03 > 12)");
  EXPECT_EQ(kat_op(cx_, "PZ.", 7, 3, 12), "");
}

TEST_F(PrintingTest, LabelsGoToTheLabelProgramInItsFile) {
  // A stand-in label program that keeps the file it is given.
  const fs::path bin = dir_.path() / "lab";
  fs::create_directories(bin);
  {
    // The inner block closes the script before it is run; its text has to be on disk, and a file
    // still open for writing may be refused execution.
    std::ofstream p(bin / "KJ_LAB_PRINT");
    p << "#!/bin/sh\ncp \"$2\" '" << (dir_.path() / "kept.lab").string() << "'\n";
  }
  fs::permissions(bin / "KJ_LAB_PRINT", fs::perms::owner_all);
  cx_.vars->set("std_lab_pth", Value(bin.string()));
  cx_.vars->set("std_lab_typ", Value("SZT"));
  cx_.vars->set("std_lab_etk", Value("1"));
  goods(12345678, {{"kod_prod", Value("LONG")}});
  purchase();
  dialogs_->answer(ui::Answer::Yes);
  d().pole_druk(1);
  std::ifstream in(dir_.path() / "kept.lab", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // One row for the document's one line, ending in its quantity of 2 and CR LF, which is why the
  // file is read as binary. Goods 12345678 are on no line and give no row.
  EXPECT_EQ(ss.str(), "2024-03-05;7;AB-7;Towar 7;;2\r\n");
}

}  // namespace
}  // namespace qel::stock::testing
