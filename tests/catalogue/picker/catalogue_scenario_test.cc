// The product windows as a new user meets them, in qelsh processes on a
// data folder built by the structure verification (offscreen, never
// shown): picking by typing, by scanner and through a substitute; creating
// products, one of them with an index another station took meanwhile; the
// history printed to PDF with its spreadsheet copy; a group list; the
// export of work-order parts. Then two stations creating products at once,
// and one creating products while another's stock list adds the goods of
// its orphan cards.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::catalogue {
namespace {

using Ran = testkit::QelshRun;

std::string run_command_text(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The last line a run printed.
std::string text_after_last_line(const std::string& out) {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s.substr(s.rfind('\n') + 1);
}

class CatalogueScenario : public ::testing::Test {
 protected:
  void SetUp() override { data::testing::copy_built_folder(dir.path()); }
  // Every run opens the tables and sets what the start of the system sets.
  std::string prologue() const {
    return "qel_drive_c = '" + (dir.path() / "c").string() +
           "'\n"
           "has_user = 'JK'\nhas_folder = 'c:\\jk\\'\nmag_akt = 1\nglob_indeks = 0\n"
           "z_ord = 2\nglob_vat_a = 23\nglob_vat_lista = '23,08,05,00,-1,-2'\n"
           "? open_all()\n? open_mag(1, .F.)\n";
  }
  Ran qelsh(const std::string& statements, const std::string& args = "") {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), args, prologue() + statements, true);
  }
  // The statements that create products <prefix>0 .. <prefix>n-1 by the window.
  static std::string creations(const std::string& prefix, int n) {
    std::string script;
    for (int i = 0; i < n; ++i) {
      const std::string code = prefix + std::to_string(i);
      script += "o = CREATEOBJECT('new_ind')\no.pole_nazwa.Value = '" + code +
                "'\no.pole_kod.Value = '" + code +
                "'\no.pole_vat.Value = '23'\no.bt_zapisz.Click()\n";
    }
    return script;
  }
  // station1.txt and station2.txt run by two processes at once (outN.txt,
  // errN.txt); a station stuck for minutes is ended. The shell's status.
  int run_stations() const {
    const std::string q = "env -u DISPLAY timeout 300 " + testkit::shell_quote(QEL_QELSH);
    const std::string cmd = "cd " + testkit::shell_quote(dir.path().string()) + " && (" + q +
                            " <station1.txt >out1.txt 2>err1.txt & " + q +
                            " <station2.txt >out2.txt 2>err2.txt & wait)";
    return std::system(cmd.c_str());
  }
  static std::string tail(const std::string& out) {
    // The prologue's two .T. lines come first.
    const size_t at = out.find(".T.\n.T.\n");
    return at == std::string::npos ? out : out.substr(at + 8);
  }
  testkit::TempDir dir;
};

TEST_F(CatalogueScenario, AClerkAndAManagerAtWork) {
  Ran r = qelsh(
      "SELECT CN\nAPPEND BLANK\nREPLACE indeks WITH 10, kod_prod WITH 'FILTR-10', nazwa WITH "
      "'Filtr oleju', vat WITH 23, jedn_miary WITH 'szt'\n"
      "APPEND BLANK\nREPLACE indeks WITH 11, kod_prod WITH 'FILTR-11', nazwa WITH 'Filtr "
      "powietrza', vat WITH 23\n"
      "APPEND BLANK\nREPLACE indeks WITH 12, kod_prod WITH '5901234123457', nazwa WITH 'Świeca'\n"
      "? zamien_dopisz('FILTR-10', 'FILTR-11', '1')\n"
      "o = CREATEOBJECT('get_tow', 1, 'F')\no.pole_szukaj.Value = 'FILTR-1'\no.Command4.Click()\n"
      "? glob_indeks\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(tail(r.out), ".T.\n10\n") << r.out;

  std::filesystem::create_directories(dir.path() / "c" / "tarmel" / "bar_code");
  std::ofstream(dir.path() / "c" / "tarmel" / "bar_code" / "bc_last.txt") << "5901234123457\r\n";
  r = qelsh(
      "o = CREATEOBJECT('get_tow', 1, 'F')\no.skaner()\no.Command4.Click()\n? glob_indeks\n"
      "o = CREATEOBJECT('get_tow', 1, 'F')\no.pole_szukaj.Value = 'FILTR-10'\n"
      "o.zamiennik(1)\no.Command4.Click()\n? glob_indeks\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(tail(r.out), "12\n11\n") << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "c" / "tarmel" / "bar_code" / "bc_last.txt"));

  // A new product; then one whose proposal another station took meanwhile.
  r = qelsh("? new_ind_znajdz(2)\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string proposal = tail(r.out).substr(0, tail(r.out).find('\n'));
  r = qelsh("SELECT CN\nAPPEND BLANK\nREPLACE indeks WITH " + proposal +
            ", kod_prod WITH 'OBCY'\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  r = qelsh("o = CREATEOBJECT('new_ind')\no.pole_indeks.Value = '" + proposal +
            "'\no.pole_nazwa.Value = 'Olej 5W30'\no.pole_kod.Value = 'OL-5W30'\n"
            "o.pole_jm.Value = 'l'\no.pole_vat.Value = '23'\no.bt_zapisz.Click()\n"
            "o.bt_znajdz.Click()\no.bt_zapisz.Click()\n"
            "SELECT CN\nSET ORDER TO 2\nSEEK 'OL-5W30'\n? indeks\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.err.find("Ten indeks jest już zajęty"), std::string::npos) << r.err << r.out;
  const std::string created = text_after_last_line(r.out);
  EXPECT_NE(created, proposal);

  // Its history: a receipt, printed to PDF with the copy in the user's folder.
  std::filesystem::create_directories(dir.path() / "c" / "jk" / "raporty");
  r = qelsh("SELECT OBR\nAPPEND BLANK\nREPLACE indeks WITH " + created +
            ", rodzaj WITH 'PZ', ilosc WITH 10, cenaz WITH 2.5, data WITH DATE(), num_ewid WITH 1\n"
            "SELECT CN\nSET ORDER TO 1\nSEEK STR(" +
            created + ", 8)\no = CREATEOBJECT('pok_kart', 'N')\no.laduj()\n? o.drukuj_pdf('" +
            (dir.path() / "hist.pdf").string() + "')\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string pdf =
      run_command_text("pdftotext -layout '" + (dir.path() / "hist.pdf").string() + "' -");
  EXPECT_NE(pdf.find("Olej 5W30"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("PZ - 10.000 l"), std::string::npos) << pdf;
  const std::string xls =
      (dir.path() / "c" / "jk" / "raporty" / ("obr_" + created + ".xls")).string();
  const std::string rows = run_command_text(
      "/usr/bin/python3 -c \"import xlrd; s=xlrd.open_workbook('" + xls +
      "').sheet_by_index(0); print(s.nrows, s.cell_value(1, 1), s.cell_value(1, 4))\"");
  EXPECT_EQ(rows, "2 PZ 10.0\n") << xls;

  // A group list and the export of work-order parts.
  r = qelsh(
      "? def_grup_lista(0)\nSELECT GRI\nAPPEND BLANK\nREPLACE pozycja WITH 5, indeks_od WITH 10, "
      "indeks_do WITH 12\n? def_grup_lista(5)\n"
      "SELECT ZLP\nAPPEND BLANK\nREPLACE indeks WITH 10, num_qorv WITH 1, il_pz WITH 3\n"
      "SELECT CN\nSET ORDER TO 1\nSEEK STR(10, 8)\no = CREATEOBJECT('lista_zlp', 10)\n"
      "o.eksport()\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(tail(r.out), "0\n3\n") << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "c" / "raporty" / "00000010.xls"));
}

TEST_F(CatalogueScenario, TwoStationsCreatingProductsAtOnceGetDistinctIndexes) {
  constexpr int kEach = 15;
  for (int st = 1; st <= 2; ++st)
    testkit::write_file(dir.path() / ("station" + std::to_string(st) + ".txt"),
                        prologue() + creations("S" + std::to_string(st) + "-", kEach));
  ASSERT_EQ(run_stations(), 0);
  Ran r = qelsh("SELECT CN\nSET ORDER TO 1\nGO TOP\nLIST indeks, kod_prod OFF\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  std::set<std::string> indexes;
  int lines = 0;
  for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1) {
    const std::string line = r.out.substr(at, nl - at);
    if (line.find(" S1-") == std::string::npos && line.find(" S2-") == std::string::npos) continue;
    ++lines;
    indexes.insert(line.substr(0, line.find_first_of("S") - 1));
  }
  EXPECT_EQ(lines, 2 * kEach) << r.out << testkit::read_file(dir.path() / "err1.txt");
  EXPECT_EQ(indexes.size(), static_cast<size_t>(2 * kEach));
}

// The stock list reads in held slices and adds a goods record for each
// orphan card between them: another station appending goods meanwhile is
// never kept waiting for good, and every record of both ends up whole.
TEST_F(CatalogueScenario, AStockListAddingGoodsWhileAnotherStationCreatesProducts) {
  constexpr int kOrphans = 700, kEach = 15;
  std::string cards = "SELECT MG\n";
  for (int i = 1; i <= kOrphans; ++i)
    cards += "APPEND BLANK\nREPLACE indeks WITH " + std::to_string(500000 + i) +
             ", stan WITH 1, stan_dp WITH 1\n";
  Ran r = qelsh(cards);
  ASSERT_EQ(r.rc, 0) << r.err;
  testkit::write_file(dir.path() / "station1.txt", prologue() + "? pok_mag(1, '')\n? lp_stan\n");
  testkit::write_file(dir.path() / "station2.txt", prologue() + creations("S2-", kEach));
  ASSERT_EQ(run_stations(), 0);
  EXPECT_EQ(text_after_last_line(testkit::read_file(dir.path() / "out1.txt")),
            std::to_string(kOrphans))
      << testkit::read_file(dir.path() / "err1.txt");
  r = qelsh("SELECT CN\nSET ORDER TO 1\nGO TOP\nLIST indeks, nazwa OFF\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  std::set<std::string> orphans, products;
  for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1) {
    const std::string line = r.out.substr(at, nl - at);
    const std::string ind = line.substr(0, line.find_first_not_of(" 0123456789"));
    if (line.find("brak nazwy") != std::string::npos) orphans.insert(ind);
    if (line.find("S2-") != std::string::npos) products.insert(ind);
  }
  EXPECT_EQ(orphans.size(), static_cast<size_t>(kOrphans)) << r.out;
  EXPECT_EQ(products.size(), static_cast<size_t>(kEach))
      << testkit::read_file(dir.path() / "err2.txt");
}

}  // namespace
}  // namespace qel::catalogue
