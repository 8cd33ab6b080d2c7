/*
 * Checks which tasks an employee's reminder holds, which of them go on the printed list, and what
 * the window writes and shows. Tasks are written relative to the test clock's date. build_reminder
 * must run before build_print_list, which narrows the list the first one left under its own alias.
 * The window tests drive the same path through widgets, then read the sheet and the PDF back with
 * outside tools.
 */
#include "crm/reminder/reminder_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "crm/reminder/reminder.h"
#include "crm_fixture.h"
#include "platform/report/pdf_output.h"

namespace qel::crm {
namespace {

namespace fs = std::filesystem;

class ReminderTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    fs::create_directories(dir_ / "uzytk");
    cx_.vars->set("has_folder", Value("uzytk"));
  }
  Date today() { return clock_->now().date(); }
  // Dates count from the test clock, so -730 and -731 fall on the two sides of the limit whatever
  // day the clock shows.
  uint32_t waiting(int days, double prac = 12, const char* text = "t") {
    return task({{"status", Value("NEW")},
                 {"pracownik", Value(prac)},
                 {"termin", Value(today().plus_days(days))},
                 {"tresc", Value(text)}});
  }
  // Gives record numbers in the order the scan walks them, so a comparison checks the sorting as
  // well as the choice.
  std::vector<uint32_t> listed(const char* alias) {
    std::vector<uint32_t> out;
    s().scan(*s().area(alias), [&] {
      out.push_back(static_cast<uint32_t>(trade::num(s(), alias, "rekord")));
      return true;
    });
    return out;
  }
  // The exit status is dropped and stderr joins the output, so a failing tool shows up as text in
  // the failed expectation. Each call overwrites cmd.out.
  std::string run(const std::string& cmd) {
    const fs::path out = dir_ / "cmd.out";
    std::system(("cd '" + dir_.path().string() + "' && " + cmd + " > cmd.out 2>&1").c_str());
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ReminderTest, WaitingUpTo730DaysBackAndTasksTakenByTheEmployee) {
  const uint32_t back730 = waiting(-730);
  waiting(-731);
  const uint32_t later = waiting(30);
  waiting(0, 13);
  // A task in AKT is matched by prac_akt, not pracownik: this one is listed at 900 days back
  // although pracownik is 3, and the next is left out although pracownik is 12.
  const uint32_t taken = task({{"status", Value("AKT")},
                               {"prac_akt", Value(12)},
                               {"pracownik", Value(3)},
                               {"termin", Value(today().plus_days(-900))}});
  task({{"status", Value("AKT")}, {"prac_akt", Value(5)}, {"pracownik", Value(12)}});
  ASSERT_EQ(build_reminder(cx_, 12), 3);
  EXPECT_EQ(listed(kReminderList), (std::vector<uint32_t>{back730, later, taken}));
}

TEST_F(ReminderTest, PrintSelectionByTheBoxesLatestFirst) {
  const uint32_t now = waiting(0), six = waiting(6);
  waiting(7);
  const uint32_t y365 = waiting(-365);
  const uint32_t y366 = waiting(-366);
  ASSERT_EQ(build_reminder(cx_, 12), 5);
  // With no box set the list runs from today to six days ahead, so the task at +7 stays out.
  EXPECT_EQ(build_print_list(cx_, {}), 2);
  EXPECT_EQ(listed(kPrintList), (std::vector<uint32_t>{six, now}));
  // The first flag turns to overdue tasks and the second limits them to 365 days back: -365 stays,
  // -366 goes. Without the second both are listed.
  build_print_list(cx_, {true, true, false, false});
  EXPECT_EQ(listed(kPrintList), (std::vector<uint32_t>{y365}));
  build_print_list(cx_, {true, false, false, false});
  EXPECT_EQ(listed(kPrintList), (std::vector<uint32_t>{y365, y366}));
}

TEST_F(ReminderTest, PrintoutAndSheetEvenWhenThePrinterIsNotChosen) {
  waiting(0, 12, "Zadzwonić do pana Żółtka");
  waiting(3, 12, "Wysłać ofertę");
  ReminderWindow w(cx_, 12);
  w.open_modal();
  EXPECT_EQ(w.windowTitle().toStdString(), "Zadania do wykonania dla: [12] ");
  EXPECT_EQ(w.findChild<QCheckBox*>("ch_przet")->text().toStdString(), "przeterminowane (");
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_przet")->isChecked());
  // Queued before the click, because the dialog is answered while the click is still being
  // handled.
  dialogs_->cancel();  // the printer dialog left
  QTest::mouseClick(w.findChild<QPushButton*>("bt_drukuj"), Qt::LeftButton);
  const fs::path sheet = dir_ / "uzytk" / "zadania_12.xls";
  ASSERT_TRUE(fs::exists(sheet));
  EXPECT_EQ(dialogs_->last().text,
            "Wygenerowano plik: " + (dir_ / "uzytk" / "zadania_12").string());
  const std::string xl = run(
      "/usr/bin/python3 -c \"import xlrd; b = xlrd.open_workbook('uzytk/zadania_12.xls'); "
      "s = b.sheet_by_index(0); print(s.nrows); print('|'.join(str(c.value) for c in s.row(0))); "
      "print(s.cell_value(1, 0), s.cell_value(1, 3))\"");
  // Three rows are the heading and the two tasks.
  EXPECT_NE(xl.find("3\n"), std::string::npos) << xl;
  // Memo fields stay out of an Excel 5 copy, as the platform's export leaves them.
  EXPECT_NE(xl.find("status|time_rej|termin|termin_g|kontrahent|ktr_opis|prac_opis|kategoria"),
            std::string::npos)
      << xl;
  EXPECT_NE(xl.find("NEW"), std::string::npos) << xl;

  auto doc = reminder_document(cx_, 12);
  ASSERT_TRUE(doc);
  ASSERT_TRUE(report::write_pdf(*doc, dir_ / "crm_druk.pdf", cx_.errors()));
  const std::string pdf = run("pdftotext -layout crm_druk.pdf -");
  EXPECT_NE(pdf.find("ZADANIA DO WYKONANIA"), std::string::npos) << pdf;
  const size_t info = pdf.find("pracownik nr:");
  ASSERT_NE(info, std::string::npos) << pdf;
  // The label is 13 characters long. The first non-blank after it must be where "12" starts, so no
  // other text may stand between them.
  EXPECT_EQ(pdf.substr(info + 13, pdf.find('\n', info) - info - 13).find_first_not_of(' '),
            pdf.substr(info + 13).find("12"))
      << pdf;
  EXPECT_NE(pdf.find("Wysłać ofertę"), std::string::npos) << pdf;
  EXPECT_LT(pdf.find("Wysłać ofertę"), pdf.find("Zadzwonić do pana Żółtka")) << "latest first";
}

TEST_F(ReminderTest, NothingToShowClosesAfterThreeSeconds) {
  ReminderWindow w(cx_, 12);
  w.open_modal();
  EXPECT_TRUE(w.findChild<QLabel*>("lbl_brak")->isVisible());
  EXPECT_TRUE(w.isVisible());
  // The test clock is moved instead of waiting, and the event loop then has to run for the closing
  // to take effect.
  clock_->advance(3000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::crm
