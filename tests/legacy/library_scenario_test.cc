// The class library on a verified folder beside the older invoicing's
// tables written by an independent writer (python3-dbf): each class made by
// NEWOBJECT as its opener would, then used. The stock printout over KAT and
// MAG must match its golden file; the monthly export is read back by
// python3-dbfread.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <set>

#include "data/open/open_tables.h"
#include "data/tables/open_table.h"
#include "legacy/cash_desk_window.h"
#include "legacy/category_picker_window.h"
#include "legacy/document_view.h"
#include "legacy/invoice_list_window.h"
#include "legacy/monthly_report_window.h"
#include "legacy/register_legacy.h"
#include "legacy/stock_sheets_window.h"
#include "legacy/stock_text_window.h"
#include "legacy/transfer_list_window.h"
#include "platform/interp/interpreter.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "pos/register_pos.h"
#include "testkit/qt/close_windows.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace fs = std::filesystem;
namespace uit = ui::testing;
// Runs one long scenario in which Python scripts write the input tables, interpreter statements
// create the windows, and C++ then drives the typed window pointers. The steps share one context,
// one interpreter and one set of work areas, so their order matters: tables and variables have to
// be in place before the window that uses them is made. Most statements address the variable o,
// which refers to the latest window assigned to it. Expected figures follow from the few rows
// written at the start.
const char* kPython = "/usr/bin/python3";

class LibraryScenario : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be tested
    // for here before going on.
    if (HasFatalFailure()) return;
    pos::register_pos(cx_.registry());
    register_legacy(cx_.registry());
    dialogs_ = &ui::attach_scripted(cx_);
    // A fixed time keeps output that depends on the date the same from run to run.
    clock_->set(*DateTime::from_parts(2024, 5, 8, 14, 37, 5));
  }
  // Most windows made by the scenario are left open by it and are closed here.
  void TearDown() override { testkit::close_open_windows(); }

  // Runs a script inside the test folder, so its relative paths such as old/ resolve there, and
  // returns the status from std::system, 0 on success. The temporary stream is destroyed at the
  // end of its statement, so the script is fully on disk before Python starts. Output and errors
  // both go to python.out, which each run overwrites.
  int python(const std::string& script) {
    std::ofstream(dir_ / "script.py") << script;
    return std::system(
        ("cd '" + dir_.path().string() + "' && " + kPython + " script.py > python.out 2>&1")
            .c_str());
  }
  std::string python_out() { return testkit::read_file(dir_ / "python.out"); }
  // An older table opened shared under its alias, with the tags its windows use.
  void older(const char* file, const char* alias,
             const std::vector<std::pair<const char*, const char*>>& tags = {}) {
    // The caller's work area is remembered and selected again at the end, so opening a table does
    // not move the current area. Selecting 0 asks for an unused one.
    const int back = s().current();
    s().select(0);
    ASSERT_TRUE(data::open_dbf(cx_, (dir_ / "old" / file).string(), "E", alias)) << file;
    for (const auto& [tag, key] : tags)
      ASSERT_TRUE(s().index_on(*s().area(alias), tag, key)) << tag;
    // The first tag in the list becomes the active order, so the order of the tags given by the
    // caller matters.
    if (!tags.empty()) s().set_order(*s().area(alias), 1);
    s().select(back);
  }
  // A statement making a class by NEWOBJECT: the window it made.
  template <class W>
  W* made(const std::string& call) {
    // NEWOBJECT hands its object to an interpreter variable, so the C++ pointer is found by
    // looking through the top-level windows for one of type W not returned before. Without seen_,
    // asking twice for ui::Window could give the first window again, as both the about box and the
    // verification panel are asked for by that type.
    in_.run(call);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<W*>(w); f && !seen_.count(f)) {
        seen_.insert(f);
        return f;
      }
    // Not fatal in itself, because a function returning a pointer cannot use ASSERT; callers check
    // for null and stop there.
    ADD_FAILURE() << call;
    return nullptr;
  }
  void run(const char* statement) { in_.run(statement); }

  ui::ScriptedDialogs* dialogs_ = nullptr;
  // Bound to the fixture's context, so variables set through cx_.vars and statements run here work
  // on the same state. The callback ignores the text it is given.
  interp::Interpreter in_{cx_, [](std::string_view) {}};
  std::set<QWidget*> seen_;
};

TEST_F(LibraryScenario, EveryClassOnTheOlderTables) {
  // Without the interpreter or its dbf module the input tables cannot be written, so the test is
  // skipped rather than failed.
  if (!fs::exists(kPython) || std::system((std::string(kPython) + " -c 'import dbf'").c_str()))
    GTEST_SKIP() << "no python3-dbf";
  fs::create_directories(dir_ / "old");
  fs::create_directories(dir_ / "raporty");
  std::string months, plans;
  for (int m = 1; m <= 12; ++m) {
    // Two digits with a leading zero, so the fields run from strefa_01 to strefa_12. Each piece
    // starts with "; " because it is appended to a field list that already has entries.
    char n[8];
    std::snprintf(n, sizeof n, "%02d", m);
    months += std::string("; strefa_") + n + " N(12,2)";
    plans += std::string("; plan_") + n + " N(12,2)";
  }
  // RAP_IS has the same fields as TPK except that strefa_ becomes mies_, so strefa_03 turns into
  // mies_03. The loop ends because the replacement does not contain the searched text.
  std::string rap = months + plans;
  for (size_t p = rap.find("strefa_"); p != std::string::npos; p = rap.find("strefa_"))
    rap.replace(p, 7, "mies_");
  ASSERT_EQ(
      python(R"(
import dbf, datetime
def table(name, fields, rows):
    t = dbf.Table('old/' + name, fields, codepage='cp1250', dbf_type='vfp')
    t.open(dbf.READ_WRITE)
    for r in rows:
        t.append(r)
    t.close()
table('KAT.DBF', 'indeks N(8,0); oznaczenie C(20); nazwa C(40); dostawca N(6,0); dzial N(2,0); grupa C(2); vat N(2,0); cenas N(12,2); cenab N(12,2)',
      [dict(indeks=1, oznaczenie='AB-100', nazwa='Śruba M6', dostawca=3, dzial=1, grupa='A1', vat=23, cenas=2.00, cenab=2.46),
       dict(indeks=2, oznaczenie='CD-200', nazwa='Nakrętka bez stanu', dostawca=3, dzial=1, grupa='A2', vat=23, cenas=1.00, cenab=1.23),
       dict(indeks=3, oznaczenie='EF-300', nazwa='Usługa zwolniona', dostawca=3, dzial=1, grupa='B1', vat=-1, cenas=5.00, cenab=5.00)])
table('MAG.DBF', 'indeks N(8,0); magazyn C(2); stan N(11,3); stan_dp N(11,3); stan_wz N(17,4)',
      [dict(indeks=1, magazyn=' 1', stan=4, stan_dp=3, stan_wz=6), dict(indeks=1, magazyn=' 7', stan=2, stan_dp=2, stan_wz=3),
       dict(indeks=1, magazyn=' 0', stan=1, stan_dp=1, stan_wz=1.5), dict(indeks=2, magazyn=' 2', stan=0, stan_dp=5, stan_wz=0),
       dict(indeks=3, magazyn=' 5', stan=3, stan_dp=3, stan_wz=10)])
table('LISTA_PL.DBF', 'wartosc_zl N(12,2); zaplacono N(12,2); doplata N(12,2)',
      [dict(wartosc_zl=100, zaplacono=0, doplata=0), dict(wartosc_zl=30, zaplacono=20, doplata=20)])
table('KST.DBF', 'kontrahent N(6,0); typ_zak N(1,0); data D; lista C(1)',
      [dict(kontrahent=44, typ_zak=1, data=datetime.date(2024,5,3)), dict(kontrahent=44, typ_zak=5, data=datetime.date(2024,5,7))])
table('TPK.DBF', 'kod C(2); nazwa C(30))" +
             months + plans + R"(', [dict(kod='U1', nazwa='Usługi', strefa_03=125.5, plan_03=100)])
table('RAP_IS.DBF', 'kod C(2); nazwa C(30))" +
             rap + R"(', [])
table('ROB.DBF', 'ilosc N(10,3); cenar N(12,3); vat N(3,0)', [dict(ilosc=2, cenar=10.005, vat=23), dict(ilosc=3, cenar=1.5, vat=-1)])
)"),
      0)
      << python_out();
  older("KAT.DBF", "KAT", {{"kat1", "STR(indeks, 8)"}, {"kat2", "UPPER(nazwa)"}});
  older("MAG.DBF", "MAG", {{"magazyn1", "STR(indeks, 8)"}});
  older("LISTA_PL.DBF", "LPL");
  older("KST.DBF", "KST", {{"kst1", "DTOS(data)"}, {"kst2", "STR(kontrahent, 6) + DTOS(data)"}});
  older("TPK.DBF", "TPK");
  // Copied into the data folder and not opened here, unlike the tables above.
  fs::copy_file(dir_ / "old" / "RAP_IS.DBF", cx_.data_dir() / "rap_is.dbf");
  cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
  cx_.vars->set("has_user", Value("JK/1"));
  cx_.vars->set("has_status", Value("A"));
  cx_.vars->set("has_imie", Value("Jan"));
  cx_.vars->set("has_nazwisko", Value("Kowalski"));

  // The about box and the verification panel.
  cx_.vars->set("ap_name", Value("Tarmel-QEL"));
  ui::Window* about = made<ui::Window>("o = NEWOBJECT('info', 'biblioteka')");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(uit::child<QLabel>(about, "Label6")->text(), "Tarmel-QEL");
  ui::Window* verify = made<ui::Window>("o = NEWOBJECT('test_struc', 'biblioteka')");
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->windowTitle(), "Weryfikacja danych");

  // The stock printout over KAT and MAG: the golden file.
  for (const char* n : {"pri_prt", "pri_pag", "pd_tppl", "pri_prn"})
    cx_.vars->declare(n, Value(""));
  cx_.vars->set("pri_prt", Value("A"));
  cx_.vars->set("pd_tppl", Value("W"));
  cx_.vars->set("std_tp_drk", Value("LPT0"));
  cx_.vars->set("line_adr1", Value("Firma Handlowa"));
  auto* rem_rob = made<StockTextForm>("o = NEWOBJECT('rem_rob', 'biblioteka')");
  ASSERT_NE(rem_rob, nullptr);
  // Goes through the interpreter, so the property is set by name on the object held in o, which is
  // rem_rob at this point.
  run("o.opc_r_vat.Value = 2");
  // The answer is queued before start, which asks its question while it runs.
  dialogs_->answer(ui::Answer::Yes);
  // Two of the three goods have stock in MAG: indeks 1 with 4 + 2 + 1 and indeks 3 with 3. Indeks
  // 2 has only a row with stan 0.
  EXPECT_EQ(rem_rob->start(), 2);
  EXPECT_EQ(testkit::read_file(cx_.data_dir() / "RAPORT.TXT"),
            testkit::read_file(std::string(QEL_SOURCE_DIR) + "/tests/legacy/golden/rem_rob.txt"));

  // The transfer list and the supplier's invoice list.
  auto* lista = made<TransferListForm>("o = NEWOBJECT('lista_pl', 'biblioteka')");
  ASSERT_NE(lista, nullptr);
  lista->refresh();
  // 100 + 30 in wartosc_zl, less 20 in zaplacono and 20 in doplata, gives 90.
  EXPECT_EQ(uit::child<ui::TextBox>(lista, "pole_suma")->value(), "90.00");
  auto* lfak = made<InvoiceListForm>("o = NEWOBJECT('druk_lfak', 'biblioteka')");
  ASSERT_NE(lfak, nullptr);
  // The label and the three fields set the choice before printing: contractor 44 from 1 to 31 May,
  // which covers both KST rows.
  uit::child<QLabel>(lfak, "lab_kto")->setText("D");
  run("o.pole_kto.Value = '44'");
  run("o.pole_od.Value = '2024.05.01'");
  run("o.pole_do.Value = '2024.05.31'");
  lfak->pdf_file = dir_.path() / "lfak.pdf";
  EXPECT_TRUE(lfak->print());

  // The monthly export of TPK, read back by an independent reader.
  auto* rap_spr = made<MonthlyReportForm>("o = NEWOBJECT('rap_spr', 'biblioteka')");
  ASSERT_NE(rap_spr, nullptr);
  uit::child<ui::TextBox>(rap_spr, "pole_pth")->set_value((dir_.path() / "raporty").string());
  run("o.opc_rodzaj.Value = 1");  // a DBF table
  rap_spr->export_file();
  ASSERT_TRUE(fs::exists(dir_.path() / "raporty" / "YEM_S705.DBF"));
  EXPECT_EQ(python("import dbfread\nt = dbfread.DBF('raporty/YEM_S705.DBF', encoding='cp1250', "
                   "lowernames=True)\nprint([(r['kod'], r['mies_03']) for r in t])\n"),
            0);
  // The 125.5 written to strefa_03 of TPK comes out under mies_03. The final newline is the one
  // Python's print adds.
  EXPECT_EQ(python_out(), "[('U1', 125.5)]\n");

  // The category picker's new category.
  cx_.vars->set("tp", Value("PW"));
  auto* kat = made<CategoryPickerForm>("o = NEWOBJECT('get_kat', 'biblioteka')");
  ASSERT_NE(kat, nullptr);
  // The window has to be active for setFocus and the typed keys to reach the box.
  uit::show_active(kat);
  QTest::mouseClick(uit::child<QPushButton>(kat, "bt_new"), Qt::LeftButton);
  auto* first = uit::child<ui::TextBox>(kat, "pole_nazwa_1");
  first->setFocus();
  uit::type_text(first, "Produkcja");
  QTest::mouseClick(uit::child<QPushButton>(kat, "bt_save"), Qt::LeftButton);
  EXPECT_EQ(uit::child<ui::TextBox>(kat, "pole_kod")->value(), "1");

  // The document view over ROB (the export's work alias until it is done).
  older("ROB.DBF", "ROB");
  auto* pok = made<DocumentViewForm>("o = NEWOBJECT('pok_dok', 'biblioteka')");
  ASSERT_NE(pok, nullptr);
  // 2 × 10.005 = 20.01 and 3 × 1.5 = 4.50, together 24.51.
  EXPECT_EQ(uit::child<QLabel>(pok, "lab_razem_war")->text(), "24.51");
  // 23% of 20.01 is 4.6023, shown as 4.60; the row with rate -1 adds no tax.
  EXPECT_EQ(uit::child<QLabel>(pok, "lab_vat")->text(), "4.60");

  // The stocktaking printout over the system's goods.
  goods(7, {{"nazwa", Value("Klucz")}});
  card(7, {{"stan", Value(2.0, 3)}});
  cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
  auto* rem_drk = made<StockSheetsForm>("o = NEWOBJECT('rem_drk', 'biblioteka')");
  ASSERT_NE(rem_drk, nullptr);
  rem_drk->pdf_file = dir_.path() / "rem.pdf";
  // One card with a stock of 2 was added just above, for goods 7.
  EXPECT_EQ(rem_drk->print(), 1);

  // The cash desk, its opener's part done.
  ASSERT_TRUE(data::open_kasa(cx_));
  ASSERT_TRUE(open_voucher_numbers(cx_));
  cx_.vars->set("glob_dzis", Value(clock_->today()));
  cx_.vars->set("kas_akt", Value(1));
  cx_.vars->declare_array("tbrpk", 1, 8);
  cx_.vars->declare_array("tbrr", 1);
  auto* kasa = made<CashDeskForm>("kas_obj = NEWOBJECT('kasa', 'biblioteka')");
  ASSERT_NE(kasa, nullptr);
  // No voucher has been entered, so the first row carries the message instead of an operation.
  EXPECT_EQ(kasa->day_list()->item(0, 6)->text(), "brak operacji w tym dniu");
  // The window is released through its own variable, kas_obj, as o still refers to the stocktaking
  // window.
  run("kas_obj.Release");
}

}  // namespace
}  // namespace qel::legacy
