// The positions window by its buttons: the operation buttons by the user's
// rights, one work order shown and exported to a workbook read back by an
// independent reader, an empty list's export, a folder that cannot take the
// file, a line of index 0 removed by a click, an operation opened by name
// returning to its row with the new quantities, and the printout to PDF.
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/device/printers.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/text_box.h"
#include "production/pickers/get_zlcw_window.h"
#include "production/positions/positions_source.h"
#include "production/positions/work_order_export.h"
#include "production/positions/zlec_qorv_window.h"
#include "production/production_fixture.h"
#include "shell/services/state.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;

const Date kDay = *Date::from_ymd(2024, 3, 5);

// SetUp seeds one main order and two work orders that point to it by number and date. A test adds
// its lines with part() first, calls open(), and then works the window through real mouse and key
// events on widgets found by object name.
class Positions : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    row("ZLT", {{"num_ewid", Value(3)},
                {"data", Value(kDay)},
                {"zlec_zemb", Value("ZG/3")},
                {"umowa", Value("U-77")}});
    // Number 1 gets the text "ZL/1 a", whose slash and space cannot stand in an export file name,
    // so the export test can check how they are replaced.
    for (double ne : {1.0, 2.0})
      row("ZLW", {{"num_ewid", Value(ne, 0)},
                  {"data", Value(kDay)},
                  {"zlec_qorv", Value(ne == 1 ? "ZL/1 a" : "ZL/2")},
                  {"num_zemb", Value(3)},
                  {"dat_zemb", Value(kDay)}});
    fs::create_directories(dir_.path() / "raporty");
  }
  // A line belongs to a work order by nrw and day together, so the same number on another day is a
  // different work order. nazwa is the name stored in the line itself; left empty, the name seen
  // in the workbook has to come from the catalogue.
  void part(double nrw, double ind, double zam, Date day = kDay, const char* nazwa = "") {
    row("ZLP", {{"num_qorv", Value(nrw, 0)},
                {"dat_qorv", Value(day)},
                {"nazwa", Value(nazwa)},
                {"indeks", Value(ind, 0)},
                {"il_zam", Value(zam, 3)}});
  }
  std::unique_ptr<ZlecQorvWindow> open() {
    // part() leaves the table on the line it appended last. Going to the top gives the window the
    // same starting record however many lines a test added.
    s().go_top("ZLP");
    auto w = std::make_unique<ZlecQorvWindow>(cx_);
    w->show();
    return w;
  }
  static ui::TextBox* box(ZlecQorvWindow& w, const char* name) {
    return w.findChild<ui::TextBox*>(name);
  }
  static QPushButton* button(ZlecQorvWindow& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }
  static void click(ZlecQorvWindow& w, const char* name) {
    QTest::mouseClick(button(w, name), Qt::LeftButton);
  }
  // row counts from 0 in the order shown. visualRect gives viewport coordinates, so the click has
  // to go to the viewport and not to the grid widget.
  static void click_row(ZlecQorvWindow& w, int row) {
    ui::GridView* g = w.grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, 2)).center());
  }
  // column counts from 1 while header sections count from 0, so column 5 clicks section 4, five
  // pixels inside its left edge.
  static void click_header(ZlecQorvWindow& w, int column) {
    QHeaderView* h = w.grid()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column - 1) + 5, h->height() / 2));
  }
  // Walks the window's own row set in display order, so one comparison checks both which lines are
  // shown and how they are sorted.
  std::vector<double> shown(ZlecQorvWindow& w, const char* field) {
    std::vector<double> out;
    for (int64_t i = 0; i < w.rows().row_count(); ++i)
      out.push_back(w.rows().field(w.rows().record_at(i), field).number());
    return out;
  }
  // The workbook's rows as python3-xlrd reads them, a line each.
  std::string workbook(const fs::path& f) {
    std::string out;
    // xlrd returns numeric cells as floats, so an index of 10 is printed as "10.0", and the
    // expected texts are written that way.
    testkit::run_command(
        "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1])"
        ".sheet_by_index(0); [print('|'.join(str(c) for c in s.row_values(i))) "
        "for i in range(s.nrows)]\" " +
            f.string(),
        &out);
    return out;
  }
};

TEST_F(Positions, TheOperationButtonsFollowTheRights) {
  struct Case {
    const char* rights;
    bool others, consumption;
  };
  // The two letters act independently: "R" turns the six other buttons off and "S" turns Command6
  // on. "RS" therefore leaves Command6 alone enabled, and empty rights give the reverse.
  for (const Case& c : {Case{"", true, false}, Case{"R", false, false}, Case{"S", true, true},
                        Case{"RS", false, true}}) {
    // Set before open(), with a new window for every case, so that each window is built under the
    // rights being tested.
    cx_.vars->set("has_status", Value(c.rights));
    auto w = open();
    for (const char* b : {"Command2", "Command3", "Command4", "Command5", "Command7", "Command8"})
      EXPECT_EQ(button(*w, b)->isEnabled(), c.others) << c.rights << " " << b;
    EXPECT_EQ(button(*w, "Command6")->isEnabled(), c.consumption) << c.rights;
  }
}

TEST_F(Positions, OneWorkOrderIsShownAndExported) {
  // Two lines of work order 1 around one of work order 2: the narrowed list must drop from 3 rows
  // to 2 and return to 3 when the toggle is clicked again.
  part(1, 10, 5);
  part(2, 10, 1);
  part(1, 20, 8);
  auto w = open();
  // Export is for a single work order, so the button stays disabled while lines of all work orders
  // are listed.
  EXPECT_FALSE(button(*w, "bt_exp")->isEnabled());
  EXPECT_EQ(box(*w, "pole_zlec")->value(), "ZL/1 a");
  EXPECT_EQ(box(*w, "pole_zlcg")->value(), "ZG/3");
  click(*w, "bt_fltz");
  EXPECT_EQ(button(*w, "bt_fltz")->text(), "Wszystkie zlecenia");
  EXPECT_EQ(w->rows().row_count(), 2);
  box(*w, "pole_folder")->clear();
  QTest::keyClicks(box(*w, "pole_folder"), "raporty");
  click(*w, "bt_exp");
  EXPECT_EQ(dialogs->last().title, "GOTOWE :)");
  const fs::path file = dir_.path() / "raporty" / "ZLEC_ZL_1_a.xls";
  ASSERT_TRUE(fs::exists(file)) << "characters a file name cannot hold made _";
  const std::string rows = workbook(file);
  EXPECT_NE(rows.find("indeks|nazwa|kod_prod|il_zam"), std::string::npos) << rows;
  // part() stored no name, so "Blat" and "BL" can only come from the catalogue entry of index 10.
  EXPECT_NE(rows.find("10.0|Blat|BL|5.0"), std::string::npos) << rows;
  EXPECT_NE(rows.find("20.0|Noga|NG|8.0"), std::string::npos) << rows;
  // An ordered quantity of 1 was given to work order 2 alone, which makes it the mark of a line
  // that slipped through.
  EXPECT_EQ(rows.find("|1.0|"), std::string::npos) << "the other work order's line left out";
  click(*w, "bt_fltz");
  EXPECT_EQ(w->rows().row_count(), 3);
}

// The file keeps to its folder and takes one "_" for every character it
// cannot hold, a Polish letter too.
TEST(PositionsExport, TheFileNameOfANumberText) {
  // Outer spaces are trimmed and not replaced. "../x" gives three "_" after the prefix's own, so
  // no path step survives. In "ZŁ/ó-9" the letters Ł and ó take two bytes each in UTF-8 yet give
  // one "_" each, while the hyphen stays.
  const std::pair<const char*, const char*> cases[] = {
      {"ZL/1 a", "ZLEC_ZL_1_a.xls"}, {"  7  ", "ZLEC_7.xls"}, {"../x", "ZLEC____x.xls"},
      {"ZŁ/ó-9", "ZLEC_Z___-9.xls"}, {"", "ZLEC_.xls"},
  };
  for (const auto& [number, file] : cases) EXPECT_EQ(export_file_name(number), file) << number;
}

TEST_F(Positions, TheExportSaysWhereItCouldNotWrite) {
  struct Case {
    const char* folder;
    const char* file;  // "" when nothing may be written
    const char* title;
  };
  // The second folder does not exist beforehand and is typed with a backslash; the export has to
  // create both levels. The last two fail because "plik" is an ordinary file, which can neither
  // serve as the folder nor hold one.
  const Case cases[] = {{"raporty", "raporty/ZLEC_.xls", "GOTOWE :)"},
                        {"brak\\tu", "brak/tu/ZLEC_.xls", "GOTOWE :)"},
                        {"plik", "", "Nie udało się :("},
                        {"plik\\tu", "", "Nie udało się :("}};
  std::ofstream(dir_.path() / "plik") << "not a folder";
  for (const Case& c : cases) {
    auto w = open();
    // No lines were added, so there is no work order to take a number from; the file name ends up
    // as the bare "ZLEC_.xls".
    click(*w, "bt_fltz");
    EXPECT_TRUE(button(*w, "bt_exp")->isEnabled()) << "an empty list narrowed to entry 0";
    box(*w, "pole_folder")->setText(c.folder);
    click(*w, "bt_exp");
    EXPECT_EQ(dialogs->last().title, c.title) << c.folder;
    if (*c.file) {
      const std::string rows = workbook(dir_.path() / c.file);
      // The reader prints one line per row, so a single newline means a header without data.
      EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << "the column names alone";
    }
  }
}

TEST_F(Positions, ALineOfIndexZeroGoesAtAClickAndAnOperationComesBackToItsRow) {
  part(1, 10, 5);
  part(1, 0, 0);
  part(1, 20, 8);
  // Stands in for the operation window. It writes to the current ZLP record, so the quantity
  // reaches the right line only if the window has left the table on the row the user chose.
  stand_in("zlec_qoro", [this](std::vector<Value>& a) {
    EXPECT_EQ(a.at(0).text(), "PT");
    s().replace("ZLP", {{"il_pot", Value(4.0, 3)}});
  });
  auto w = open();
  click(*w, "bt_fltz");
  ui::GridView* g = w->grid();
  const QRect second = g->visualRect(g->model()->index(1, 2));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(w->rows().row_count(), 2) << "the line of index 0 removed";
  // The removal moved index 20 up from the third row to the second, so the rectangle is asked for
  // again.
  const QRect last = g->visualRect(g->model()->index(1, 2));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, last.center());
  EXPECT_EQ(box(*w, "pole_ind")->value(), "20");
  click(*w, "Command2");
  EXPECT_EQ(box(*w, "pole_ind")->value(), "20") << "the same row";
  EXPECT_EQ(box(*w, "pole_pot")->value(), "4.000");
  // The caption shows that the list is still narrowed to one work order after the operation.
  EXPECT_EQ(button(*w, "bt_fltz")->text(), "Wszystkie zlecenia");
}

// Work order 2 twice, on two dates: the toggle compares the date, the
// picker's choice the entry number alone; a header sorts the shown lines.
TEST_F(Positions, TheToggleComparesTheDateAndThePickersChoiceTheNumberAlone) {
  const Date other = *Date::from_ymd(2024, 2, 1);
  row("ZLW", {{"num_ewid", Value(2)}, {"data", Value(other)}, {"zlec_qorv", Value("ZL/2b")}});
  part(1, 30, 1);
  // The names run against the indexes, B for 10 and A for 20, so sorting by name and sorting by
  // index give opposite orders.
  part(2, 10, 1, kDay, "B");
  part(2, 20, 1, other, "A");
  auto w = open();
  click_row(*w, 1);
  click(*w, "bt_fltz");
  EXPECT_EQ(shown(*w, "indeks"), std::vector<double>{10});
  click(*w, "bt_fltz");
  // The click on bt_zb does not return while the modal picker is open. The timer is therefore set
  // beforehand and fires inside the picker's own event loop, where it can type and confirm.
  QTimer::singleShot(0, [] {
    auto* picker = qobject_cast<GetZlcwForm*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    QTest::keyClicks(picker->findChild<ui::TextBox*>("pole_seek"), "ZL/2b");
    QTest::mouseClick(picker->findChild<QPushButton*>("Command4"), Qt::LeftButton);
  });
  click(*w, "bt_zb");
  EXPECT_EQ(gvar("glob_odb"), 2);
  EXPECT_EQ(shown(*w, "indeks"), (std::vector<double>{10, 20})) << "both dates";
  EXPECT_EQ(box(*w, "pole_zlec")->value(), "ZL/2b") << "the first of the number, the older date";
  EXPECT_TRUE(button(*w, "bt_exp")->isEnabled());
  click_header(*w, 5);
  EXPECT_EQ(shown(*w, "indeks"), (std::vector<double>{20, 10})) << "by the stored name";
  click_header(*w, 3);
  EXPECT_EQ(shown(*w, "indeks"), (std::vector<double>{10, 20}));
}

TEST_F(Positions, TheWorkOrderIsPrinted) {
  part(1, 10, 5);
  auto w = open();
  click(*w, "bt_fltz");
  // An empty fixed list keeps the outcome independent of the printers installed on the machine
  // running the test.
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  testkit::TempDir out;
  // The reply must be queued before the click, because the destination is asked for while the
  // click is being handled.
  dialogs->reply(ui::pdf_destination(out / "zl.pdf"));
  click(*w, "bt_drk");
  std::string text;
  testkit::run_command("pdftotext -layout " + (out / "zl.pdf").string() + " -", &text);
  EXPECT_NE(text.find("ZLECENIE ZL/1 a"), std::string::npos) << text;
  EXPECT_NE(text.find("ZG/3"), std::string::npos);
  EXPECT_NE(text.find("U-77"), std::string::npos);
  EXPECT_NE(text.find("Blat"), std::string::npos);
}

// Without a display: the window stays open as its name, the classes are
// made by name and driven by their controls, the launcher's picker closes
// as Esc would.
TEST_F(Positions, FromQelshTheWindowStaysOpenAndTheClassesAreMadeByName) {
  part(1, 10, 5);
  // The script runs in another process that opens the same tables, so this one lets go of them
  // first.
  s().close_all();
  const std::string script =
      "has_user = 'JK'\nmag_akt = 1\n? open_all()\n? open_mag(1, .F.)\n"
      "DO zlec_qorv\n? zlec_qorv.pole_zlec.Value\nzlec_qorv.bt_fltz.Click()\n"
      "? zlec_qorv.bt_fltz.Caption\n? zlec_qorv.bt_exp.Enabled\nzlec_qorv.Release()\n"
      "o = CREATEOBJECT('get_zlct')\no.bt_new.Click()\no.pole_numer.Value = 'ZG/9'\n"
      "o.bt_save.Click()\n? o.pole_kod.Value\n"
      "o = CREATEOBJECT('get_zlcw')\n? o.pole_numer.Value\n"
      "glob_odb = 0\nDO znajdz_zlec WITH 'W'\n? glob_odb\n";
  const auto r = testkit::run_qelsh(QEL_QELSH, dir_.path(), "", script, true);
  EXPECT_EQ(r.rc, 0) << r.err;
  // The eight printed values must follow one another without a gap: two successful opens, the
  // number text, the toggled caption, export enabled, 4 as the code of the main order saved after
  // the seeded 3, the work order the picker starts on, and glob_odb still 0 after the closed
  // picker.
  EXPECT_NE(r.out.find(".T.\n.T.\nZL/1 a\nWszystkie zlecenia\n.T.\n4\nZL/1 a\n0\n"),
            std::string::npos)
      << r.out << r.err;
}

}  // namespace
}  // namespace qel::production
