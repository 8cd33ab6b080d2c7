/*
 * Runs the CRM export on a small set of written records and reads the resulting workbook back with
 * Python's xlrd, so the checks see what another program would see. Tests write records with rec,
 * adjust the ExportForm from form, call export_crm and compare rows with the expected text.
 * Records are looked at again afterwards, because the export also fills in blank fields as it
 * goes. The last test drives the same export through its window with key presses. The form's
 * folder is relative and lands under the fixture's data folder, which is where run starts its
 * commands.
 */
#include "crm/export/crm_export.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crm/export/crm_export_window.h"
#include "crm_fixture.h"

namespace fs = std::filesystem;

namespace qel::crm {
namespace {

class CrmExportTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    for (int i = 1; i <= 11; ++i)
      cx_.vars->set("op_kat" + std::to_string(i), Value("kat" + std::to_string(i)));
  }
  // A record that passes every test of a fresh form; `more` overrides.
  uint32_t rec(const char* tresc, const Fields& more = {}) {
    // The defaults agree with form(): registered on 1 March 2024, after its rej_od of 1 February,
    // and due on 10 March. A test then changes just the field it is about.
    Fields f{{"status", Value("NEW")},    {"kategoria", Value(2)},
             {"dotyczy", Value("1")},     {"priorytet", Value("3")},
             {"przeznacz", Value("QEL")}, {"czas", Value(15)},
             {"termin", Value(day(10))},  {"time_rej", Value(moment(2024, 3, 1, 10, 0, 0))},
             {"tresc", Value(tresc)}};
    // An override replaces the default of the same name, so no field is given twice; a name
    // without a default, such as jak_in or termin_g, is appended.
    for (const auto& kv : more) {
      bool set = false;
      // The comma joins both assignments into one statement, so set becomes true just when a name
      // matches.
      for (auto& have : f)
        if (have.first == kv.first) have.second = kv.second, set = true;
      if (!set) f.push_back(kv);
    }
    return task(f);
  }
  // True for status NEW and nothing else, whatever the name suggests. It reads the record CRM
  // stands on, which is what a filter predicate needs.
  bool at_least_new() { return text::rtrim(trade::txt(s(), kCrm, "status")) == "NEW"; }
  static Date day(int d) { return *Date::from_ymd(2024, 3, d); }
  // Moves the start of the registration dates to 1 February 2024, so a record of 5 January falls
  // outside and one of 1 March inside.
  ExportForm form() {
    ExportForm f = export_form(cx_);
    f.folder = "raporty";
    f.rej_od = *Date::from_ymd(2024, 2, 1);
    return f;
  }
  // Output and errors both go to cmd.out, which each call overwrites. The exit status is not
  // looked at, so a failed command shows up as unexpected text in the caller's comparison.
  std::string run(const std::string& cmd) {
    std::system(("cd '" + dir_.path().string() + "' && " + cmd + " > cmd.out 2>&1").c_str());
    std::ifstream in(dir_ / "cmd.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Each data row of the workbook as "tresc|czas|jak_out|poziom|jak_in".
  std::string rows() {
    // The line breaks inside the script matter: Python does not accept a for statement after a
    // semicolon on the same line. Columns are found by their heading, so their order is free here,
    // and a sheet with headings alone gives an empty string.
    return run(
        "/usr/bin/python3 -c \"import xlrd; s = xlrd.open_workbook('raporty/dane_crm.xls')"
        ".sheet_by_index(0); n = [c.value for c in s.row(0)]\n"
        "for r in range(1, s.nrows): print('|'.join(str(s.cell_value(r, n.index(c))) for c in "
        "('tresc', 'czas', 'jak_out', 'poziom', 'jak_in')))\"");
  }
};

TEST_F(CrmExportTest, ExportsThePassingRecordsAndRepairsOnTheWay) {
  rec("kwadrans");
  rec("trzy kwadranse", {{"czas", Value(45)}});
  rec("półtorej", {{"czas", Value(90)}});
  // Registered before rej_od, so it gets no row, yet its blank dotyczy is still filled with 4: the
  // repair does not depend on the date test.
  const uint32_t old_blank =
      rec("dawny", {{"dotyczy", Value("")}, {"time_rej", Value(moment(2024, 1, 5, 9, 0, 0))}});
  const uint32_t done = rec("zrobione", {{"status", Value("OLD")}});
  // Category 12 lies beyond the eleven op_kat captions and is still exported while inne keeps its
  // starting value.
  rec("inna kategoria", {{"kategoria", Value(12)}});
  const uint32_t bad = rec("zły status", {{"status", Value("XYZ")}, {"dotyczy", Value("")}});
  // Six lines separated by carriage returns come out as "a b c d": the breaks turn into spaces and
  // the text ends after the fourth line.
  rec("a\rb\rc\rd\re\rf");
  const uint32_t complaint = rec("reklamacja", {{"kategoria", Value(5)}});
  rec("dla wszystkich", {{"przeznacz", Value("ALL")}});
  s().go_top(kCrm);
  const uint32_t kept = 3;
  // Record 3 is neither the first nor the last, so a run that left CRM at either end would be
  // noticed.
  s().go(kept, kCrm);

  // Packs each progress call into one number, n * 100 + all, so the last call, 10 of 10, reads
  // 1010. Records that get no row are counted as well: ten are visited and eight exported.
  std::vector<uint32_t> seen;
  const ExportResult r =
      export_crm(cx_, form(), [&](uint32_t n, uint32_t all) { seen.push_back(n * 100 + all); });
  ASSERT_EQ(r.kind, ExportResult::Kind::Done) << export_message(r);
  EXPECT_EQ(s().recno(kCrm), kept) << "CRM stays on the record it was on";
  EXPECT_EQ(export_message(r), "Plik raporty\\dane_crm został utworzony...");
  EXPECT_EQ(r.visited, 10u);
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.front(), 110u) << "1 of 10";
  EXPECT_EQ(seen.back(), 1010u);
  // Minutes become hours with one decimal: 15 / 60 = 0.25 gives 0.3, 45 / 60 = 0.75 gives 0.8 and
  // 90 / 60 gives 1.5. The due dates are equal, so the NEW records keep their record order and the
  // OLD one comes last.
  EXPECT_EQ(rows(),
            "kwadrans|0.3|||\n"
            "trzy kwadranse|0.8|||\n"
            "półtorej|1.5|||\n"
            "inna kategoria|0.3|||\n"
            "a b c d|0.3|||\n"
            "reklamacja|0.3|||4\n"
            "dla wszystkich|0.3|||\n"
            "zrobione|0.3|4|3|\n")
      << "in the order CRM had: status, due date";
  EXPECT_EQ(at(old_blank, "dotyczy"), "4") << "repaired though outside the dates";
  EXPECT_EQ(at(done, "jak_out"), "4");
  EXPECT_EQ(at(done, "poziom"), "3");
  EXPECT_EQ(at(bad, "dotyczy"), "") << "an unknown status is never repaired";
  EXPECT_EQ(at(complaint, "jak_in"), "4");

  // Without "inne kategorie", the subject "produkt" and "wszyscy".
  const uint32_t blank_in =
      rec("reklamacja bez źródła", {{"kategoria", Value(5)}, {"jak_in", Value("")}});
  ExportForm f = form();
  f.inne = false;
  f.dotyczy[0] = false;
  f.dla[0] = false;
  // Subject 2 passes with dotyczy[0] off. The earlier record repaired to subject 4 stays out
  // because of its January registration.
  rec("obsługa", {{"dotyczy", Value("2")}});
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  EXPECT_EQ(rows(), "obsługa|0.3|||\n") << "the others are about the product or for all";
  EXPECT_EQ(at(blank_in, "jak_in"), "") << "skipped at the subject: not repaired";
}

TEST_F(CrmExportTest, WorkbookColumnsNamesAndTypes) {
  // termin_g and time_kon are filled so that their cells have a type to check; a blank cell would
  // not show as text or date.
  rec("jedno", {{"status", Value("OLD")},
                {"termin_g", Value("09:30")},
                {"time_kon", Value(moment(2024, 3, 2, 8, 0, 0))}});
  ExportForm f = form();
  f.dodatkowe = true;
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  const std::string out = run(
      "/usr/bin/python3 -c \"import xlrd; s = xlrd.open_workbook('raporty/dane_crm.xls')"
      ".sheet_by_index(0); print(s.ncols, s.nrows); print(','.join(c.value for c in s.row(0)))\n"
      "for c in range(37): print(s.row(0)[c].value, s.cell_type(1, c))\"");
  // 50 columns and 2 rows: the headings and the one record. The type loop above covers the first
  // 37 columns, which end at prac_kon.
  EXPECT_NE(out.find("50 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("status,termin,termin_g,czas,kontrahent,ktr_opis,tresc,przeznacz,pracownik,"
                     "prac_opis,kategoria,sub_kat,kat_opis,priorytet,jak_in,jak_out,dotyczy,osoba,"
                     "tel_osoba,tresc_akt,tresc_kon,zgoda,zgoda_2,not_flup,sposob,poziom,klasa_1,"
                     "klasa_2,klasa_3,klasa_4,klasa_5,time_rej,prac_rej,time_upd,prac_upd,time_kon,"
                     "prac_kon,nazwisko,imie,kod_poczt,miasto,adres,data_rej,data_upd,podmiot,"
                     "flota,branza,zrodlo,pojazdy_yop,pojazdy_vud\n"),
            std::string::npos)
      << out;
  // xlrd's cell types: 1 text, 2 number, 3 date.
  for (const char* t : {"status 1", "termin 3", "termin_g 1", "czas 2", "kontrahent 2", "tresc 1",
                        "time_rej 3", "time_kon 3", "prac_kon 2"})
    EXPECT_NE(out.find(std::string(t) + "\n"), std::string::npos) << t << "\n" << out;
}

TEST_F(CrmExportTest, OwnCategoriesFillTheBoxesAndCategoryZeroTakesAnEmptyOne) {
  cx_.vars->set("std_crm_vud", Value(0));
  // Order 0 walks CRK in record order, so deleting during the scan does not depend on an index.
  s().set_order(*s().area("CRK"), 0);
  s().scan(*s().area("CRK"), [&] { return s().delete_record("CRK"); });  // the seeded ones
  // Written out of order on purpose: box 0 must get category 2 and box 1 category 4. The row with
  // akt N and the one with a sub_kat get no box, which leaves box 2 empty and disabled.
  for (const auto& [k, sub, opis, akt] :
       {std::tuple<int, int, const char*, const char*>{4, 0, "umowy", "T"},
        {2, 0, "rozmowy", "T"},
        {3, 0, "nieczynna", "N"},
        {2, 1, "podrodzaj", "T"}})
    row("CRK", {{"kategoria", Value(k)},
                {"sub_kat", Value(sub)},
                {"opis", Value(opis)},
                {"akt", Value(akt)}});
  ExportForm f = form();
  EXPECT_EQ(f.kat_caption[0], "rozmowy");
  EXPECT_EQ(f.kat_code[1], 4);
  EXPECT_EQ(f.kat_caption[2], ".....");
  EXPECT_FALSE(f.kat_enabled[2]);
  // Neither record has a box of its own. With the fresh form both are exported: 0 counts with the
  // empty box, 3 as another category.
  rec("bez kategorii", {{"kategoria", Value(0)}});
  rec("nieczynna", {{"kategoria", Value(3)}});
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  EXPECT_EQ(rows(), "bez kategorii|0.3|||\nnieczynna|0.3|||\n");
  clear_marks(f);
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  EXPECT_EQ(rows(), "") << "category 0 goes with the cleared empty box, 3 with none ticked";
}

// The CRM window's filter and order hold again after the run, whatever the
// run lifted or changed.
TEST_F(CrmExportTest, CrmKeepsTheWindowsFilterAndOrder) {
  rec("pierwszy", {{"status", Value("OLD")}});
  rec("drugi");
  store::WorkArea* crm = s().area(kCrm);
  // The filter has two parts, the predicate and its text. The text is compared after the export,
  // and go_top then shows that the predicate works again by skipping the OLD record.
  s().set_filter(
      *crm, [&] { return at_least_new(); }, "status = 'NEW'");
  ExportForm f = form();
  // Unsorted, the OLD record written first stays first; sorted by status it would follow the NEW
  // one.
  f.nie_sortuj = true;
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  EXPECT_EQ(rows(), "pierwszy|0.3|4|3|\ndrugi|0.3|||\n") << "record order, no filter";
  EXPECT_EQ(crm->filter_text, "status = 'NEW'");
  s().go_top(kCrm);
  EXPECT_EQ(text::rtrim(trade::txt(s(), kCrm, "tresc")), "drugi") << "the filter holds";
  // With bez_filtra off the run stays within the window's own filter, so the OLD record gets no
  // row.
  f.bez_filtra = false;
  f.nie_sortuj = false;
  ASSERT_EQ(export_crm(cx_, f).kind, ExportResult::Kind::Done);
  EXPECT_EQ(rows(), "drugi|0.3|||\n") << "the window's filter kept";
}

TEST_F(CrmExportTest, AFolderThatCannotBeMadeIsRefused) {
  ExportForm f = form();
  f.folder = "q:\\nigdzie";
  // A folder that cannot be made is reported as a result kind with its own message, which the
  // caller has to check.
  const ExportResult r = export_crm(cx_, f);
  EXPECT_EQ(r.kind, ExportResult::Kind::NoFolder);
  EXPECT_EQ(export_message(r), "Nie mogę utworzyć pliku w podanej lokalizacji...");
}

TEST_F(CrmExportTest, WindowClearsTheMarksAndExportsFromTheKeyboard) {
  // The window looks the typed employee number up in PRAC, so the table and its one row must exist
  // before the window opens.
  make_table("PRAC", {{"KOD", 'N', 6}, {"IMIE", 'C', 20}, {"NAZWISKO", 'C', 30}},
             {{"prac1", "STR(kod,6)"}});
  row("PRAC", {{"kod", Value(5)}, {"imie", Value("Ola")}, {"nazwisko", Value("Lis")}});
  rec("z okna");
  CrmExportWindow w(cx_);
  w.open_modal();
  auto* pth = w.findChild<QLineEdit*>("pole_pth");
  EXPECT_EQ(pth->text().toStdString(), "c:\\raporty");
  EXPECT_EQ(w.findChild<QCheckBox*>("ch_prz1")->text().toStdString(), "wszyscy");
  auto* wybrany = w.findChild<QCheckBox*>("ch_prz6");
  auto* prac = w.findChild<QLineEdit*>("pole_prac");
  EXPECT_FALSE(prac->isEnabled());
  QTest::keyClick(wybrany, Qt::Key_Space);
  ASSERT_TRUE(prac->isEnabled());
  prac->setFocus();
  QTest::keyClick(prac, Qt::Key_5);
  EXPECT_EQ(w.findChild<QLabel*>("lbl_prac")->text().toStdString(), "Ola Lis");
  QTest::keyClick(prac, Qt::Key_1);
  EXPECT_EQ(w.findChild<QLabel*>("lbl_prac")->text().toStdString(), "???");
  // Clearing resets the category, subject, status and addressee marks, but inne and bez_filtra
  // stay ticked.
  QTest::keyClick(w.findChild<QPushButton*>("bt_zeruj"), Qt::Key_Space);
  const ExportForm f = w.form();
  for (bool b : f.kat) EXPECT_FALSE(b);
  for (bool b : f.dotyczy) EXPECT_FALSE(b);
  for (bool b : f.status) EXPECT_FALSE(b);
  for (bool b : f.dla) EXPECT_FALSE(b);
  EXPECT_FALSE(f.wybrany);
  EXPECT_TRUE(prac->isEnabled()) << "the employee controls are left as they were";
  EXPECT_TRUE(f.inne);
  EXPECT_TRUE(f.bez_filtra);
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_kat11")->isChecked());

  // Everything ticked again (a fresh window) and sent into a folder of our own.
  CrmExportWindow w2(cx_);
  w2.open_modal();
  auto* pth2 = w2.findChild<QLineEdit*>("pole_pth");
  pth2->selectAll();
  pth2->setFocus();
  // A relative folder ends up under the data folder, as the check for dane_crm.xls below relies
  // on.
  QTest::keyClicks(pth2, "raporty");
  QTest::keyClick(w2.findChild<QLineEdit*>("pole_rej_od"), Qt::Key_Tab);
  QTest::keyClick(w2.findChild<QPushButton*>("bt_wyslij"), Qt::Key_Space);
  EXPECT_EQ(dialogs_->last().text, "Plik raporty\\dane_crm został utworzony...");
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
  EXPECT_EQ(w2.last().exported, 1u);
  EXPECT_TRUE(fs::exists(dir_ / "raporty" / "dane_crm.xls"));
  EXPECT_TRUE(w2.isVisible()) << "the dialog stays for another export";
}

}  // namespace
}  // namespace qel::crm
