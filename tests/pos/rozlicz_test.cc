// The settlements list: what is listed and how it is summed (advances,
// later payments, overpaid, due today, a missing customer), purchases and
// the car-service kinds, the work table's free name and its erasure, the
// Excel 5 copy read back by xlrd, and both printouts read back by
// pdftotext; the window's enabling through its controls.
#include "pos/settlements/rozlicz.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/register_pos.h"
#include "pos/settlements/rozlicz_window.h"
#include "shell/settings/program_vars.h"
#include "testkit/qt/close_windows.h"
#include "testkit/temp_dir.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

// Runs pdftotext through the shell and returns the text it leaves beside the PDF. A missing or
// unreadable PDF gives a non-zero exit and so an empty string. Checks that a text is absent pass
// on an empty string too, so keep a check for a text that is present on the same printout.
std::string pdf_text(const fs::path& pdf) {
  const fs::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  return testkit::read_file(txt);
}

// Fixture with the tables open, two customers, one supplier and the settlements state started.
// Tests add documents with sale() and purchase(), build the list with pole_licz and read it back
// through listed() or z().
class RozliczTest : public data::testing::OpenTest {
 protected:
  // A failed ASSERT here ends SetUp, and googletest then skips the test body, so tests may take
  // the tables as open.
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    register_pos(cx_.registry());
    ASSERT_TRUE(data::open_all(cx_));
    // Set after the program variables are declared; it points the printouts at the report forms in
    // the source tree.
    cx_.vars->set("qel_reports_dir", Value((fs::path(QEL_SOURCE_DIR) / "reports").string()));
    customer("ODB", 5, "Auto", "Serwis Nowak");
    customer("ODB", 123, "Hurt", "");
    customer("DST", 7, "Hurtownia", "Części");
    // Stands in for the real command: it answers true and does nothing.
    cx_.registry().add("open_qel", [](Context&, const Args&) { return Value(true); });
    rozlicz_start(cx_);
    // Switched off after rozlicz_start, so pole_licz writes no spreadsheet unless a test asks for
    // one.
    rozlicz(cx_).xls = false;
  }
  void TearDown() override { testkit::close_open_windows(); }
  // Dates count from the fixture's clock, not the machine's, so the days late come out the same on
  // any day the tests run.
  Date day(int offset) { return clock_->today().plus_days(offset); }
  void customer(const char* alias, double code, const char* n1, const char* n2) {
    // The new record becomes the current one, and the replace that follows fills it. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(
        alias, {{"kod", Value(code, 0)}, {"nazwa_1", Value(n1)}, {"nazwa_2", Value(n2)}}));
  }
  // Here due is days from today: -10 is a term ten days past, 0 is today. The number goes into
  // both faktura and num_ewid, and with the fixed year 24 and ABC, number 12 is listed as
  // 000012/24/ABC.
  void sale(double buyer, double no, double value, double advance, double paid, double later,
            int due) {
    ASSERT_TRUE(s().append_blank("FAKT"));
    ASSERT_TRUE(s().replace("FAKT", {{"nabywca", Value(buyer, 0)},
                                     {"faktura", Value(no, 0)},
                                     {"rok", Value(24)},
                                     {"opis", Value("ABC")},
                                     {"data", Value(day(-20))},
                                     {"termin", Value(day(due))},
                                     {"wartosc", Value(value)},
                                     {"zal_kwt", Value(advance)},
                                     {"zaplacono", Value(paid)},
                                     {"doplata", Value(later)},
                                     {"platnosc", Value("P")},
                                     {"num_ewid", Value(no, 0)},
                                     {"magazyn", Value(1)}}));
  }
  // The supplier's document keeps its own text number, and there are no advance or later payment
  // fields: what is owed is wartosc_z less zaplacono.
  void purchase(double supplier, const char* doc, double value, double paid, int due) {
    ASSERT_TRUE(s().append_blank("DOST"));
    ASSERT_TRUE(s().replace("DOST", {{"dostawca", Value(supplier, 0)},
                                     {"dokument", Value(doc)},
                                     {"z_dnia", Value(day(-5))},
                                     {"termin", Value(day(due))},
                                     {"wartosc_z", Value(value)},
                                     {"zaplacono", Value(paid)},
                                     {"magazyn", Value(1)}}));
  }
  struct Listed {
    std::string dokument, opis, system;
    double wartosc, zaplacono, dni, kontrahent;
  };
  // Walks the work table in its current order and copies the fields out, so the result outlives
  // the next pole_licz. No table in area 35 gives an empty vector, the same as a table without
  // rows.
  std::vector<Listed> listed() {
    std::vector<Listed> out;
    store::WorkArea* wa = s().area(35);
    if (!wa) return out;
    s().scan(*wa, [&] {
      out.push_back({text::rtrim(trade::txt(s(), "ROZL", "dokument")),
                     text::rtrim(trade::txt(s(), "ROZL", "ktr_opis")),
                     text::rtrim(trade::txt(s(), "ROZL", "system")),
                     trade::num(s(), "ROZL", "wartosc"), trade::num(s(), "ROZL", "zaplacono"),
                     trade::num(s(), "ROZL", "dni"), trade::num(s(), "ROZL", "kontrahent")});
      // True keeps the scan going to the next record.
      return true;
    });
    return out;
  }
  Rozlicz& z() { return rozlicz(cx_); }
};

// The sum due is the value less the advance, and the sum paid is zaplacono plus doplata. Invoice
// 12 gives 1000 - 200 = 800 due and 300 + 100 = 400 paid; invoice 13 gives 400 and 400, so it
// drops out.
TEST_F(RozliczTest, ReceivablesAfterAdvancesAndPaymentsWithTheOverduePart) {
  sale(5, 12, 1000, 200, 300, 100, -10);  // 800 due, 400 paid, 10 days late
  sale(5, 13, 500, 100, 300, 100, -3);    // settled exactly: not listed
  sale(123, 14, 100, 0, 150, 0, -1);      // overpaid and late: lowers both sums
  sale(5, 15, 200, 0, 0, 0, 0);           // due today: not late
  sale(77, 16, 50, 0, 0, 0, 5);           // a buyer missing from ODB
  ASSERT_TRUE(pole_licz(cx_));
  const auto rows = listed();  // contractor order
  // Fatal, because the lines below index the rows. The order is 5, 5, 77, 123, so the customer
  // missing from ODB stands third.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].dokument, "000012/24/ABC");
  EXPECT_EQ(rows[0].opis, "Auto Serwis Nowak");
  EXPECT_EQ(rows[0].wartosc, 800);
  EXPECT_EQ(rows[0].zaplacono, 400);
  EXPECT_EQ(rows[0].dni, 10);
  EXPECT_EQ(rows[1].dni, 0) << "due today";
  EXPECT_EQ(rows[2].opis, "") << "a missing customer";
  EXPECT_EQ(rows[3].kontrahent, 123);
  EXPECT_EQ(rows[3].system, "QEL");
  // The overpaid invoice 14 counts as -50 and lowers the total to 600.
  EXPECT_NEAR(z().unpaid, 400 + 200 + 50 - 50, 1e-9);
  // Only terms before today count: invoice 12 with 400 and invoice 14 with -50, which makes 350.
  // Invoice 15, due today, and invoice 16, due in five days, stay out.
  EXPECT_NEAR(z().overdue, 400 - 50, 1e-9);
  EXPECT_TRUE(z().can_print);
  EXPECT_TRUE(z().salda) << "all contractors: ticked";
  EXPECT_TRUE(z().can_swap);
}

TEST_F(RozliczTest, PurchasesForSuppliersAndTheCarServiceKinds) {
  sale(5, 12, 100, 0, 0, 0, -1);
  purchase(7, "FV/1/24", 300, 100, -2);
  purchase(7, "FV/2/24", 50, 50, -2);  // settled
  // Switching to suppliers also clears the car-service source and resets the caption; the sale
  // added above must then not show up in the list.
  rozlicz_kind(cx_, true);
  EXPECT_FALSE(z().vud);
  EXPECT_EQ(z().caption, "wszyscy dostawcy");
  ASSERT_TRUE(pole_licz(cx_));
  auto rows = listed();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].dokument, "FV/1/24");
  EXPECT_EQ(rows[0].opis, "Hurtownia Części");
  EXPECT_EQ(rows[0].dni, 2);
  EXPECT_NEAR(z().unpaid, 200, 1e-9);
  // this system left out: nothing listed, nothing to print
  z().qel = false;
  // An empty list is still a success; that there is nothing to print shows in can_print, not in
  // the return value.
  ASSERT_TRUE(pole_licz(cx_));
  EXPECT_TRUE(listed().empty());
  EXPECT_FALSE(z().can_print);
  EXPECT_FALSE(z().salda_enabled);

  // the car-service headers: only kinds V and R
  rozlicz_kind(cx_, false);
  z().qel = false;
  // Builds an empty receivables list first: FAKT is left out with qel off, so the rows found later
  // can come only from fak_vud_pass, which adds to this table.
  ASSERT_TRUE(pole_licz(cx_));
  const store::Structure fakts = {
      {"RODZAJ", 'C', 1, 0},   {"PLATNIK", 'N', 6, 0},    {"WARTOSC", 'N', 12, 2},
      {"ZAL_KWT", 'N', 12, 2}, {"ZAPLACONO", 'N', 12, 2}, {"DOPLATA", 'N', 12, 2},
      {"DATA", 'D', 8, 0},     {"FAKTURA", 'N', 6, 0},    {"ROK", 'N', 2, 0},
      {"OPIS", 'C', 3, 0},     {"TERMIN", 'D', 8, 0},     {"PLATNOSC", 'C', 1, 0},
      {"NUM_EWID", 'N', 6, 0}};
  // By the xBase convention area 0 picks a free work area, so the new cursor does not push out the
  // list's table.
  ASSERT_TRUE(s().select(0));
  ASSERT_TRUE(s().create_cursor("FAKTS", fakts));
  // Four headers alike but for the kind. V and R are taken, S and Z are not, so two rows of 10
  // make the 20 checked below.
  for (const char* kind : {"V", "R", "S", "Z"}) {
    ASSERT_TRUE(s().append_blank("FAKTS"));
    ASSERT_TRUE(s().replace("FAKTS", {{"rodzaj", Value(kind)},
                                      {"platnik", Value(5, 0)},
                                      {"wartosc", Value(10.0)},
                                      {"termin", Value(day(1))}}));
  }
  fak_vud_pass(cx_);
  rows = listed();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].system, "VUD");
  EXPECT_NEAR(z().unpaid, 20, 1e-9);
}

TEST_F(RozliczTest, TheWorkTableTakesAFreeNameAndGoesWithTheList) {
  sale(5, 12, 100, 0, 0, 0, 0);
  ASSERT_TRUE(pole_licz(cx_));
  const fs::path first = z().table;
  // The name holds the seconds since midnight on the fixture's clock: 10 * 3600 + 20 * 60 + 30 =
  // 37230.
  EXPECT_EQ(first.filename(), "r_37230.dbf");  // 10:20:30
  const fs::path doks = first.parent_path();
  const fs::path kept = doks / "kept.dbf";
  // Copied aside because closing the list erases the table; the copy later plays the other
  // station's file.
  fs::copy_file(first, kept);
  rozlicz_close(cx_);
  // The two indexes are named after the table with 1 or 2 added, and must go together with it.
  for (const char* f : {"r_37230.dbf", "r_372301.idx", "r_372302.idx"})
    EXPECT_FALSE(fs::exists(doks / f)) << f << " erased with the list";
  // a table of that name held by another station: the next free name
  fs::copy_file(kept, first);
  ASSERT_TRUE(pole_licz(cx_));
  EXPECT_EQ(z().table.filename(), "r_37230_1.dbf");
  // The index digit follows the whole new table name, so r_37230_1 gives r_37230_11 and
  // r_37230_12.
  EXPECT_TRUE(fs::exists(doks / "r_37230_11.idx"));
  EXPECT_TRUE(fs::exists(doks / "r_37230_12.idx"));
  EXPECT_EQ(listed().size(), 1u);
  // The clock stands still, so the same base name is tried again. The old list must be dropped
  // before the name is chosen, or this one would end in _2.
  ASSERT_TRUE(pole_licz(cx_));
  EXPECT_EQ(z().table.filename(), "r_37230_1.dbf") << "the dropped list's name is free again";
  EXPECT_TRUE(fs::exists(first)) << "the other station's table is left alone";
}

TEST_F(RozliczTest, TheSpreadsheetCopyOfOneCustomer) {
  sale(123, 12, 100, 0, 0, 0, -1);
  sale(5, 13, 100, 0, 0, 0, -1);
  z().xls = true;
  z().folder = "raporty";
  z().one = true;
  // Both the flag and the code are needed to narrow the list; the sale to customer 5 is there to
  // be filtered out.
  z().code = 123;
  ASSERT_TRUE(pole_licz(cx_));
  EXPECT_EQ(listed().size(), 1u);
  EXPECT_FALSE(z().salda) << "one contractor: unticked";
  EXPECT_FALSE(z().can_swap);
  // The contractor's code is padded to six digits in the file name.
  ASSERT_EQ(z().xls_file.filename(), "rozl_odb_000123.xls");
  std::string out;
  // An independent reader opens the file, so a format error cannot hide behind the program's own
  // code.
  ASSERT_EQ(testkit::run_command("/usr/bin/python3 -c \"import xlrd,sys; "
                                 "b=xlrd.open_workbook(sys.argv[1]); s=b.sheet_by_index(0); "
                                 "print(b.biff_version, s.nrows, s.ncols, s.cell_value(0,0), "
                                 "s.cell_value(0,15), s.cell_value(1,10))\" " +
                                     z().xls_file.string(),
                                 &out),
            0)
      << out;
  // Read as BIFF version 50, which is Excel 5, then a heading row and one document over 16
  // columns, the first and last headings, and the contractor's code as a number.
  EXPECT_EQ(out, "50 2 16 data magazyn 123.0\n");
  // a folder that cannot be made: said, the list stays
  z().folder = "c:\\raporty";  // drive c: mapped nowhere
  // A failed spreadsheet does not fail the list: pole_licz still returns true after the message.
  ASSERT_TRUE(pole_licz(cx_));
  EXPECT_EQ(dialogs_->last().text,
            "Nie mogę utworzyć wskazane katalogu - pliku z raportem... nie będzie :)");
  EXPECT_EQ(listed().size(), 1u);
  EXPECT_TRUE(z().can_print);
}

// Customer 5 owes 800 - 400 = 400 on invoice 12 and 100 on invoice 13, together 500; customer 123
// owes 70, so the printout ends at 570.
TEST_F(RozliczTest, PrintoutsOfAllWithBalancesAndOfOne) {
  sale(5, 12, 1000, 200, 300, 100, -10);
  sale(5, 13, 100, 0, 0, 0, 3);
  sale(123, 14, 70, 0, 0, 0, 3);
  const fs::path out = dir_.path() / "pdf";
  fs::create_directories(out);
  cash_print_target(cx_).pdf_folder = out;
  ASSERT_TRUE(pole_licz(cx_));
  // Listing all contractors ticked salda, so this first printout has balances and no document
  // numbers.
  ASSERT_TRUE(rozlicz_print(cx_));  // tylko salda
  std::string t = pdf_text(out / "rozl_all_1.pdf");
  EXPECT_NE(t.find("wszyscy odbiorcy"), std::string::npos) << t;
  EXPECT_NE(t.find("Auto Serwis Nowak"), std::string::npos) << t;
  EXPECT_NE(t.find("500,00"), std::string::npos) << "the balance of customer 5\n" << t;
  EXPECT_EQ(t.find("000012/24/ABC"), std::string::npos) << "no documents\n" << t;
  EXPECT_NE(t.find("570,00"), std::string::npos) << t;
  // Unticking changes the printout alone: the same list is printed again without another
  // pole_licz.
  z().salda = false;
  ASSERT_TRUE(rozlicz_print(cx_));
  t = pdf_text(out / "rozl_all_2.pdf");
  EXPECT_NE(t.find("000012/24/ABC"), std::string::npos) << t;
  EXPECT_NE(t.find("saldo kontrahenta"), std::string::npos) << t;
  EXPECT_TRUE(z().date_order) << "left in date order";

  // The window would set the code and caption after a customer is picked; here they are set by
  // hand, and the printed heading is built from both.
  rozlicz_scope(cx_, true);
  z().code = 5;
  z().caption = "Auto Serwis Nowak";
  ASSERT_TRUE(pole_licz(cx_));
  ASSERT_TRUE(rozlicz_print(cx_));
  // The number in the file name runs on over both kinds of printout, so this one is 3 and not 1.
  t = pdf_text(out / "rozl_one_3.pdf");
  EXPECT_NE(t.find("odbiorca: [5] Auto Serwis Nowak"), std::string::npos) << t;
  // The amount printed is the value after the advance, 1000 - 200.
  EXPECT_NE(t.find("800,00"), std::string::npos) << t;
  EXPECT_EQ(t.find("000014/24/ABC"), std::string::npos) << t;
}

// Any change of kind or scope must drop the list, or the grid and the print button would show
// documents of the earlier choice.
TEST_F(RozliczTest, TheWindowDropsTheListOnEveryChoice) {
  sale(5, 12, 100, 0, 0, 0, -1);
  cx_.registry().add("get_ktr", [](Context&, const Args&) {
    return Value(true);  // cancelled: glob_odb as it was
  });
  RozliczWindow w(cx_);
  w.open_modal();
  auto* pokaz = w.findChild<QPushButton*>("bt_pokaz");
  auto* drukuj = w.findChild<QPushButton*>("bt_drukuj");
  auto* vud = w.findChild<QCheckBox*>("ch_vud");
  EXPECT_FALSE(vud->isEnabled()) << "no car-service folder";
  EXPECT_FALSE(drukuj->isEnabled());
  QTest::mouseClick(pokaz, Qt::LeftButton);
  // The grid exists only while there is a list: it appears with bt_pokaz and is null again after a
  // new choice.
  ASSERT_NE(w.grid(), nullptr);
  EXPECT_EQ(w.grid()->model()->rowCount(), 1);
  EXPECT_TRUE(drukuj->isEnabled());
  EXPECT_EQ(w.box("pole_suma")->value(), "100.00");
  w.findChild<QRadioButton*>("opt_dst")->click();
  EXPECT_EQ(w.grid(), nullptr) << "dropped";
  EXPECT_FALSE(drukuj->isEnabled());
  EXPECT_EQ(w.findChild<QRadioButton*>("opt_one")->text(), "wybrany dostawca");
  w.findChild<QRadioButton*>("opt_odb")->click();
  w.findChild<QRadioButton*>("opt_one")->click();
  EXPECT_EQ(w.findChild<QLabel*>("lab_ktr")->text(), "wskaż odbiorcę");
  ASSERT_TRUE(w.findChild<QPushButton*>("bt_ktr")->isEnabled());
  z().code = 5;
  // The stub leaves this variable alone, so after the click it still holds customer 5, as after a
  // cancelled pick.
  cx_.vars->set("glob_odb", Value(5, 0));
  QTest::mouseClick(w.findChild<QPushButton*>("bt_ktr"), Qt::LeftButton);
  EXPECT_EQ(w.box("pole_ktr")->value(), "000005") << "cancelled: the earlier choice stays";
  QTest::mouseClick(pokaz, Qt::LeftButton);
  // Taken before closing, so the path can still be checked once the list is gone.
  const fs::path table = z().table;
  EXPECT_TRUE(fs::exists(table));
  QTest::mouseClick(w.findChild<QPushButton*>("bt_esc"), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(table)) << "erased when the window closes";
}

}  // namespace
}  // namespace qel::pos
