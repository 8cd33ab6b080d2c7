// The older invoicing's report windows: the monthly export's name, rows and
// refusals (read back by independent readers), the invoice list without
// employees' documents, and the transfer list's sum, emptying and package.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <memory>

#include <QLabel>
#include "legacy/invoice_list_window.h"
#include "legacy/monthly_export.h"
#include "legacy/monthly_report_window.h"
#include "legacy/transfer_list_window.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/option_group.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/ui_testkit.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Tests the report windows by their results: files on disk, text taken out of a PDF and messages
// caught by scripted dialogs. Exported files are handed to outside programs through run(), so a
// mistake shared by the program's own writer and reader cannot hide. The fixture fixes the clock
// and the user code, which makes file names predictable. Each test builds the tables its window
// reads before it calls the window.
std::string run(const std::string& cmd) {
  // The smart pointer closes the pipe with pclose on return. If the pipe cannot be opened the loop
  // is skipped and the result is empty, which the callers' comparisons then report.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  char buf[512];
  std::string out;
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

// The name is made of the kind, the last digit of the minute and two digits of seconds. 14:37:05
// gives 7 and 05, thus S705, and so does 14:47:05. Names therefore repeat, which is why the export
// has to ask before it replaces a file.
TEST(MonthlyExportName, TheMinuteDigitAndTheSeconds) {
  struct Case {
    char kind;
    int h, m, s;
    const char* name;
  } cases[] = {{'S', 14, 37, 5, "YEM_S705"},
               {'S', 14, 47, 5, "YEM_S705"},  // ten minutes on
               {'Z', 9, 0, 59, "YEM_Z059"}};
  for (const Case& c : cases)
    EXPECT_EQ(export_name(c.kind, *DateTime::from_parts(2024, 5, 8, c.h, c.m, c.s)), c.name);
}

class ReportWindows : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before anything uses the tables.
    if (HasFatalFailure()) return;
    dialogs_ = &ui::attach_scripted(cx_);
    // The slash cannot be part of a file name; the work table for this user is expected as
    // tmp_JK1.dbf.
    cx_.vars->set("has_user", Value("JK/1"));
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    // Both exports below take their 705 from this time.
    clock_->set(*DateTime::from_parts(2024, 5, 8, 14, 37, 5));
  }
  // Makes the two tables the export needs: an empty RAP_IS on disk with the report's columns, and
  // the cursor TPK holding the figures. They differ in the names of the month columns, STREFA_ in
  // the source and MIES_ in the report.
  void make_tpk() {
    store::Session& s = *cx_.session;
    store::Structure tpk = {{"KOD", 'C', 2, 0}, {"NAZWA", 'C', 30, 0}};
    // Copied while it holds just the code and the name, so both tables start with the same two
    // columns.
    store::Structure rap = tpk;
    for (int m = 1; m <= 12; ++m) {
      char n[16];
      std::snprintf(n, sizeof n, "%02d", m);
      tpk.push_back({std::string("STREFA_") + n, 'N', 12, 2});
      rap.push_back({std::string("MIES_") + n, 'N', 12, 2});
    }
    // A second loop, so that all twelve month columns come before the plans. The spreadsheet check
    // relies on this order when it expects mies_01 in the third column.
    for (int m = 1; m <= 12; ++m) {
      char n[16];
      std::snprintf(n, sizeof n, "%02d", m);
      tpk.push_back({std::string("PLAN_") + n, 'N', 12, 2});
      rap.push_back({std::string("PLAN_") + n, 'N', 12, 2});
    }
    s.select(0);
    ASSERT_TRUE(s.create(cx_.data_dir() / "rap_is", rap, "RAP_IS"));
    // Closed at once; what stays is the file in the data directory.
    s.close(s.area_of("RAP_IS"));
    s.select(0);
    ASSERT_TRUE(s.create_cursor("TPK", tpk));
    // U1 goes in before T2 and is expected first in both exports, so the rows are not sorted by
    // code.
    for (const char* k : {"U1", "T2"}) {
      s.append_blank("TPK");
      s.replace("TPK", {{"kod", Value(k)},
                        {"nazwa", Value("Usługi")},
                        {"strefa_03", Value(125.5, 2)},
                        {"plan_03", Value(100.0, 2)}});
    }
  }
  ui::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(ReportWindows, TheExportIsReadByIndependentReadersAndAsksBeforeReplacing) {
  make_tpk();
  // The test does not make this folder, so the export has to create it.
  const auto folder = dir_.path() / "raporty";
  const auto dbf = write_monthly_export(cx_, 'S', folder.string(), ExportFormat::Dbf);
  ASSERT_EQ(dbf.filename(), "YEM_S705.DBF");
  EXPECT_EQ(dialogs_->last().title, "Gotowe !");
  // The value put in strefa_03 must come back as mies_03, next to the plan of the same month. Two
  // records are expected, one for each code.
  EXPECT_EQ(run("/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" + dbf.string() +
                "', encoding='cp1250', lowernames=True); "
                "print(len(t), [ (r['kod'], r['mies_03'], r['plan_03']) for r in t][0])\""),
            "2 ('U1', 125.5, 100.0)\n");
  EXPECT_FALSE(std::filesystem::exists(cx_.data_dir() / "tmp_JK1.dbf")) << "work table gone";
  const auto xls = write_monthly_export(cx_, 'Z', folder.string(), ExportFormat::Xls);
  ASSERT_EQ(xls.filename(), "YEM_Z705.XLS");
  // Three rows are the heading and two codes. Indexes start at zero, so cell (0, 2) is the heading
  // after the code and the name.
  EXPECT_EQ(run("/usr/bin/python3 -c \"import xlrd; s = xlrd.open_workbook('" + xls.string() +
                "').sheet_by_index(0); print(s.nrows, s.cell_value(0, 2), s.cell_value(1, 0))\""),
            "3 mies_01 U1\n");
  // The same name a second time: replaced only when the user says so.
  dialogs_->answer(ui::Answer::No);
  // An empty path is how the export reports that it wrote nothing.
  EXPECT_TRUE(write_monthly_export(cx_, 'Z', folder.string(), ExportFormat::Xls).empty());
  // A folder picker cancelled leaves no folder: nothing is written.
  MonthlyReportForm f(cx_, 'S');
  dialogs_->cancel();
  f.pick_folder();
  f.export_file();
  EXPECT_EQ(dialogs_->last().text, "Nie mogę utworzyć wskazanego katalogu...");
}

// Three documents of one contractor, of types 1, 5 and 2, get the dates 3, 7 and 4 May. All lie
// inside the period asked for, so the one of 7 May can be missing only because of its type.
TEST_F(ReportWindows, ASuppliersListLeavesOutEmployeesDocuments) {
  store::Session& s = *cx_.session;
  s.select(0);
  ASSERT_TRUE(s.create_cursor("KST", {{"KONTRAHENT", 'N', 6, 0},
                                      {"TYP_ZAK", 'N', 1, 0},
                                      {"DATA", 'D', 8, 0},
                                      {"LISTA", 'C', 1, 0}}));
  // The cursor gets two orders, by date alone and by contractor and then date. STR pads the number
  // to six places so that it sorts as text.
  s.index_on(*s.area("KST"), "kst1", "DTOS(data)");
  s.index_on(*s.area("KST"), "kst2", "STR(kontrahent, 6) + DTOS(data)");
  for (int typ : {1, 5, 2}) {
    s.append_blank("KST");
    s.replace("KST", {{"kontrahent", Value(44)},
                      {"typ_zak", Value(typ)},
                      {"data", Value(*Date::from_ymd(2024, 5, 2 + typ))}});
  }
  InvoiceListForm f(cx_);
  uit::child<QLabel>(&f, "lab_kto")->setText("D");
  uit::child<ui::TextBox>(&f, "pole_kto")->set_value("44");
  uit::child<ui::TextBox>(&f, "pole_od")->set_value("2024.05.01");
  uit::child<ui::TextBox>(&f, "pole_do")->set_value("2024.05.31");
  // Sends the printout to a file, which pdftotext can then turn into searchable text.
  f.pdf_file = dir_.path() / "lfak.pdf";
  ASSERT_TRUE(f.print());
  const std::string text = run("pdftotext -layout " + f.pdf_file.string() + " -");
  EXPECT_NE(text.find("2024.05.03"), std::string::npos) << text;
  EXPECT_NE(text.find("2024.05.04"), std::string::npos) << text;
  EXPECT_EQ(text.find("2024.05.07"), std::string::npos) << "the employee's document";
}

// Follows one list from full to empty, because the last refusals depend on its having been
// cleared.
TEST_F(ReportWindows, TheTransferListSumsClearsAndSaysThePackageIsNotAvailable) {
  store::Session& s = *cx_.session;
  s.select(0);
  ASSERT_TRUE(s.create(
      dir_.path() / "LISTA_PL",
      {{"WARTOSC_ZL", 'N', 12, 2}, {"ZAPLACONO", 'N', 12, 2}, {"DOPLATA", 'N', 12, 2}}, "LPL"));
  struct Row {
    double value, paid, extra;
  } rows[] = {{100, 0, 0}, {50, 50, 0}, {30, 20, 20}};  // 100, fully paid 0, overpaid -10
  for (const Row& r : rows) {
    s.append_blank("LPL");
    s.replace("LPL", {{"wartosc_zl", Value(r.value, 2)},
                      {"zaplacono", Value(r.paid, 2)},
                      {"doplata", Value(r.extra, 2)}});
  }
  // Each row adds its value less what was paid and less the extra payment: 100 + 0 - 10 = 90. An
  // overpaid row lowers the sum and is not cut to zero.
  EXPECT_DOUBLE_EQ(transfer_list_sum(cx_), 90.0);
  TransferListForm f(cx_);
  uit::show_active(&f);
  EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_suma")->value(), "90.00");
  auto* format = uit::child<ui::OptionGroup>(&f, "Optiongroup1");
  format->option(2)->setFocus();
  QTest::keyClick(format->option(2), Qt::Key_Space);
  EXPECT_EQ(format->value(), 1) << "Videotel stays";
  dialogs_->answer(ui::Answer::Yes);
  f.package();
  EXPECT_EQ(dialogs_->last().title, "OPCJA CHWILOWO NIEDOSTĘPNA !!!");
  // The answer is prepared before the call, because clear_list asks its question while it runs.
  dialogs_->answer(ui::Answer::Yes);
  f.clear_list();
  EXPECT_EQ(transfer_list_sum(cx_), 0.0);
  // The number of dialogs is kept so that a second clearing can be shown to open none.
  const size_t shown = dialogs_->shown().size();
  f.clear_list();  // an empty list asks nothing
  EXPECT_EQ(dialogs_->shown().size(), shown);
  f.print();
  EXPECT_EQ(dialogs_->last().text, "Pustej listy nie będę drukował, szkoda papieru...");
}

}  // namespace
}  // namespace qel::legacy
