// The turnover history pok_kart: loading (deleted lines with "D", position
// 17 of std_param), the year computation, the document value without a
// register entry, the print rows and summary with their filter, the PDF
// read back, the Excel 5 copy into the user's folder and the stock value
// correction's rights.
#include "catalogue/picker/pok_kart_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/turnover_history.h"
#include "platform/device/printers.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/text_box.h"
#include "shell/services/state.h"
#include "shell/users/tak_nie_window.h"
#include "testkit/qt/keyboard.h"

namespace qel::catalogue {
namespace {

// Checks the turnover history of product 7 from lines appended to OBR. load_history copies the
// chosen lines into a work list, from which the document value and the print are made, while
// year_totals can be called without loading. The window tests call laduj first and then compute a
// year, print or correct the stock value. The window is given no index and takes the product from
// the current CN record, which is why SetUp ends on a seek. The results are read from cursors,
// labels, finished files and the stock card MG.
class PokKart : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(7,
          {{"nazwa", Value("Olej")}, {"kod_prod", Value("OL-5W30")}, {"jedn_miary", Value("l")}});
    // The figures agree with each other: value 20 over stock 8 is the price 2.5. The corrections
    // below rely on the stock of 8.
    card(7, {{"stan", Value(8)},
             {"stan_wz", Value(20)},
             {"cenaz", Value(2.5)},
             {"lokal", Value("A1")}});
    ASSERT_TRUE(trade::seek_index(s(), "CN", 7));
  }
  // Leaves OBR on the new line, so a delete_record right after it deletes that line. Lines share
  // register number 1 and no contractor unless told otherwise.
  void line(const char* kind, double qty, double cenaz, double cenar, Date d, double ne = 1,
            double ktr = 0) {
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(7)},
                                    {"rodzaj", Value(kind)},
                                    {"ilosc", Value(qty)},
                                    {"cenaz", Value(cenaz)},
                                    {"cenar", Value(cenar)},
                                    {"data", Value(d)},
                                    {"num_ewid", Value(ne, 0)},
                                    {"kontrahent", Value(ktr, 0)},
                                    {"time_rej", Value(DateTime(d, 36000000))}}));
  }
  Date day(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
  // Returns what the command prints, or an empty string if it cannot be started. The exit status
  // is not looked at, so a failing tool shows up as text missing from the result.
  std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
};

TEST_F(PokKart, LoadingWithAndWithoutDeletedLines) {
  line("PZ", 10, 2.5, 0, day(2023, 5, 1));
  line("RW", 0, 2.5, 0, day(2023, 6, 1));
  line("FV", 4, 2.5, 4, day(2023, 7, 1));
  // Deletes the FV line just added. Two lines remain for the plain load, the RW with quantity 0
  // among them, and three when deleted ones are asked for.
  s().delete_record("OBR");
  Date first;
  EXPECT_EQ(load_history(cx_, 7, false, &first), 2);
  EXPECT_EQ(first, day(2023, 5, 1));
  EXPECT_EQ(load_history(cx_, 7, true), 3);
  // The FV has the latest date and comes last; its mark stands in the contractor's column.
  EXPECT_EQ(codes(kLoadedList, "kontr_kat").back(), kDeletedMark);
  // Sixteen zeros put the 1 at position 17, counted from 1. The RW drops out as well and only the
  // PZ is left.
  cx_.vars->set("std_param", Value(std::string(16, '0') + "1" + std::string(20, '0')));
  EXPECT_EQ(load_history(cx_, 7, false), 1) << "quantity 0 left out at position 17";
}

TEST_F(PokKart, YearComputation) {
  line("PZ", 10, 2.5, 0, day(2023, 3, 1));
  line("FV", 4, 2.5, 4, day(2023, 4, 1));
  line("DS", 1, 2.5, 4, day(2023, 4, 2));   // not counted
  line("PZ", 99, 1, 0, day(2022, 12, 31));  // another year
  line("MM", 3, 1, 0, day(2023, 5, 5));
  s().delete_record("OBR");  // deleted: never counted
  // Receipts are 10 at 2.5 = 25. Sales are 4, worth 4 * 2.5 = 10 at purchase price and 4 * 4 = 16
  // at sale price. One line on each side makes +1 / -1.
  const YearTotals t = year_totals(cx_, 7, 2023);
  EXPECT_DOUBLE_EQ(t.prr, 10);
  EXPECT_DOUBLE_EQ(t.prr_wz, 25);
  EXPECT_DOUBLE_EQ(t.spr, 4);
  EXPECT_DOUBLE_EQ(t.spr_wz, 10);
  EXPECT_DOUBLE_EQ(t.spr_wr, 16);
  EXPECT_EQ(t.operations(), "+1 / -1");
}

TEST_F(PokKart, TheWindowShowsTheYearRow) {
  line("PZ", 10, 2.5, 0, day(2022, 3, 1));  // the test clock stands in 2024
  PokKartWindow w(cx_, "N");
  w.laduj();
  // Computes the year that stands on bt_rok1, 2022 by the test clock, which is why the line above
  // is dated 2022.
  w.rok(1);
  EXPECT_EQ(w.text_of("pole_prr").toStdString(), "10.000");
  EXPECT_EQ(w.text_of("pole_prr_wz").toStdString(), "25.000");
  EXPECT_EQ(w.text_of("lbl_oper_r").toStdString(), "+1 / -0");
  EXPECT_EQ(w.text_of("bt_rok1").toStdString(), "2022");
  // The index is padded to eight places in the title.
  EXPECT_EQ(w.windowTitle().toStdString(), "Karta towaru: (       7) Olej OL-5W30");
}

TEST_F(PokKart, DocumentValueWritesNoRegisterEntry) {
  line("PZ", 10, 2.5, 0, day(2023, 3, 1), 55);
  goods(8);
  ASSERT_TRUE(s().append_blank("OBR"));
  // A line of another product on the same document: same kind, date and register number 55. The
  // document is worth 10 * 2.5 + 2 * 1.25 = 27.50, not only the share of product 7.
  s().replace("OBR", {{"indeks", Value(8)},
                      {"rodzaj", Value("PZ")},
                      {"ilosc", Value(2)},
                      {"cenaz", Value(1.25)},
                      {"data", Value(day(2023, 3, 1))},
                      {"num_ewid", Value(55)},
                      {"time_rej", Value(DateTime(day(2023, 3, 1), 36000000))}});
  // Counted before the loading, so an entry made by either call would show in the comparison at
  // the end.
  const uint32_t entries = s().reccount("REJ");
  // The text is made for the current row of the loaded list, so the list has to be loaded first.
  load_history(cx_, 7, false);
  EXPECT_EQ(document_value_text(cx_), "Dokument: PZ  z dnia: " + text::dtoc(day(2023, 3, 1)) +
                                          " Łączna wartość w cenach zakupu: 27.50 zł");
  EXPECT_EQ(s().reccount("REJ"), entries);
}

TEST_F(PokKart, PrintFilterSummaryPdfAndSpreadsheet) {
  line("PZ", 10, 2.5, 3, day(2023, 3, 1), 1, 12);
  line("FV", 4, 2.5, 4, day(2023, 4, 1), 2, 15);
  line("PZ", 2, 3, 3, day(2023, 9, 1), 3, 12);
  // The user's folder is a path on drive c:, and qel_drive_c maps that drive to the test's folder.
  // The copy of the print therefore lands in jk/raporty below it.
  cx_.vars->set("has_folder", Value("c:\\jk\\"));
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  std::filesystem::create_directories(dir_.path() / "jk" / "raporty");
  PokKartWindow w(cx_, "N");
  w.laduj();
  // 9999 as the contractor lets through all of them, as both PZ lines of contractor 12 pass.
  PrintFilter f{day(2023, 1, 1), day(2023, 12, 31), "PZ", 9999};
  PrintTexts t = build_print_rows(cx_, f);
  EXPECT_EQ(count(kPrintRows), 2u);
  // Quantity 10 + 2 = 12, purchase value 10 * 2.5 + 2 * 3 = 31, realization value 10 * 3 + 2 * 3 =
  // 36. The FV is filtered out and has no part in the sums.
  EXPECT_EQ(t.summary,
            "Podsumowanie wg typów dokumentów: \n   PZ  -  12.000 l   31.00 zł (ceny zakupu)  "
            "36.00 zł (ceny realizacji)\n");
  EXPECT_EQ(t.code_line, "Oznaczenie: OL-5W30 - Jedn.miary: l -  Lokalizacja: A1");
  for (const char* kind : {"P", "??"}) {
    f.kind = kind;
    build_print_rows(cx_, f);
    EXPECT_EQ(count(kPrintRows), kind[1] ? 3u : 0u) << kind;
  }
  f.contractor = 15;
  build_print_rows(cx_, f);
  EXPECT_EQ(count(kPrintRows), 1u);

  const auto pdf = dir_.path() / "obr.pdf";
  // The last filter left one row, yet the spreadsheet read back below has three: printing builds
  // its rows anew.
  ASSERT_TRUE(w.drukuj_pdf(QString::fromStdString(pdf.string())));
  const std::string text = run("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("HISTORIA OBROTU TOWARU"), std::string::npos) << text;
  EXPECT_NE(text.find("[7] - Olej"), std::string::npos) << text;
  EXPECT_NE(text.find("ceny realizacji"), std::string::npos);
  const auto xls = dir_.path() / "jk" / "raporty" / "obr_7.xls";
  ASSERT_TRUE(std::filesystem::exists(xls)) << "the copy named without leading zeros";
  // Read back by a separate library, which prints the row count and then the first row, the column
  // names.
  const std::string read =
      run("/usr/bin/python3 -c \"import xlrd; s=xlrd.open_workbook('" + xls.string() +
          "').sheet_by_index(0); print(s.nrows, s.row_values(0))\"");
  EXPECT_EQ(read.substr(0, 2), "4 ") << "the column names and three rows: " << read;
  EXPECT_NE(read.find("'dokument_k'"), std::string::npos) << read;
}

// Without any printer the print dialog's own PDF button is the way to a
// file: the list offers no PDF entry of its own and no second file dialog
// follows.
TEST_F(PokKart, PrintingWithoutPrintersGoesToThePdfTheDialogGives) {
  line("PZ", 10, 2.5, 3, day(2023, 3, 1), 1, 12);
  cx_.vars->set("has_folder", Value("c:\\jk\\"));
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  std::filesystem::create_directories(dir_.path() / "jk" / "raporty");
  // An empty printer list, put in place before the window is made.
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  PokKartWindow w(cx_, "N");
  w.laduj();
  const auto pdf = dir_.path() / "obr_dialog.pdf";
  dialogs->clear();
  // The answer is queued before drukuj, which opens the dialog and takes its destination from it.
  dialogs->reply(ui::pdf_destination(pdf));
  w.drukuj();
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->last().kind, ui::Shown::Kind::Printer);
  // The message with front() is evaluated only if the check fails, and then the list has an entry.
  EXPECT_TRUE(dialogs->last().choices.empty()) << dialogs->last().choices.front();
  EXPECT_EQ(dialogs->misfits(), 0);
  const std::string text = run("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("HISTORIA OBROTU TOWARU"), std::string::npos) << text;
}

TEST_F(PokKart, CorrectionNeedsEachOfADO) {
  // Each of these lacks a letter: AD and DXA have no O, OAX has no D. Without the rights the call
  // ends before any question.
  for (const char* rights : {"", "AD", "OAX", "DXA"}) {
    cx_.vars->set("has_status", Value(rights));
    dialogs->clear();
    EXPECT_FALSE(correction_allowed(cx_)) << rights;
    EXPECT_TRUE(dialogs->shown().empty()) << rights;
  }
  cx_.vars->set("has_status", Value("OXDYA"));  // each letter, not the run
  dialogs->answer(ui::Answer::No);
  EXPECT_FALSE(correction_allowed(cx_));
  EXPECT_EQ(dialogs->last().title, "ROBISZ COŚ GŁUPIEGO!!!");
  ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
  // The new price is the value over the stock, 100 / 8 = 12.5; it is returned, and the value goes
  // into the card.
  EXPECT_DOUBLE_EQ(correct_stock_value(cx_, s().recno("MG"), 100), 12.5);
  ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
  EXPECT_EQ(trade::num(s(), "MG", "stan_wz"), 100);
  // With stock 0 there is nothing to divide by, so the 12.5 from the correction before is kept.
  s().replace("MG", {{"stan", Value(0)}});
  EXPECT_DOUBLE_EQ(correct_stock_value(cx_, s().recno("MG"), 50), 12.5) << "no stock: cenaz stays";
}

// The stock value corrected in the window as the clerk does it: a right
// click on the value, the question answered and the code typed, then the
// new value typed and the box left.
TEST_F(PokKart, TheValueIsCorrectedInTheWindow) {
  cx_.vars->set("has_status", Value("ADO"));
  PokKartWindow w(cx_, "N");
  w.laduj();
  auto* value = w.findChild<QLineEdit*>("pole_wartosc");
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->isReadOnly());
  dialogs->answer(ui::Answer::Yes);
  // Set before the click, because the click does not return while the modal window for the code is
  // open. The timer fires in that window's own event loop, types the code and closes it.
  QTimer::singleShot(0, [this] {
    auto* code = qobject_cast<shell::users::TakNie*>(QApplication::activeModalWidget());
    ASSERT_NE(code, nullptr);
    // The code is asked of the program itself, so the test holds no fixed value.
    code->code_box()->setText(QString::fromStdString(
        shell::users::confirmation_code(cx_, shell::users::Guard::Corrections)));
    code->gotowe();
  });
  QTest::mouseClick(value, Qt::RightButton);
  ASSERT_FALSE(value->isReadOnly());
  ASSERT_TRUE(testkit::type_into(value, "40"));
  // Leaving the box is what stores the value; it also locks the box again until the next right
  // click.
  testkit::press(Qt::Key_Tab);
  EXPECT_TRUE(value->isReadOnly());
  EXPECT_EQ(w.text_of("pole_cenaz").toStdString(), "5.00");  // 40.00 over 8 in stock
  ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
  EXPECT_EQ(trade::num(s(), "MG", "stan_wz"), 40);
}

}  // namespace
}  // namespace qel::catalogue
