// The settlement, the archive of receipts and the dictionary from qelsh, as
// a technician reaches them: windows built without a display and driven by
// dotted names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::deliveries {
namespace {

// qelsh of the same build tree as this test program.
std::filesystem::path qelsh_program() {
  // /proc/self/exe links to the running program. From build/tests/deliveries/program the first
  // step up drops the file name, and the other two lead to build.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(DeliveriesFromQelsh, TheSettlementIsDrivenByNameAndTheArchiveStaysOpen) {
  const auto program = qelsh_program();
  // A build without the tool skips the test instead of failing it.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  // The script appends records, so it works on a copy in the temporary folder.
  data::testing::copy_built_folder(dir.path());
  // OBR repeats the number, date and time of the REJ record, and dnf_rozl is given the same three.
  // arch_pz WITH 0 returns with its window open, so the next line can read the caption by name.
  const auto r = testkit::run_qelsh(
      program, dir.path(), "",
      "mag_akt = 1\nhas_status = 'ZS'\nhas_user = 'ANNA'\nglob_vat_a = 23\n? open_all()\n"
      "? open_mag(1, .F.)\n"
      "SELECT REJ\nAPPEND BLANK\n"
      "REPLACE num_ewid WITH 5, rodzaj WITH 'PZ', data WITH DATE(), time_rej WITH DATETIME(), "
      "dost_nf WITH 'T', wart_r_22 WITH 100, vat_22 WITH 22, waluta WITH 'PLN'\n"
      "SELECT OBR\nAPPEND BLANK\n"
      "REPLACE num_ewid WITH 5, data WITH REJ.data, time_rej WITH REJ.time_rej, indeks WITH 7, "
      "ilosc WITH 10, vat WITH 22, cenaz WITH 10\n"
      "o = CREATEOBJECT('dnf_rozl', 1, 5, REJ.data, REJ.time_rej)\n"
      "? '[' + o.Caption + ']'\n"
      "? '[' + o.br.Value + '|' + o.lb_ka.Caption + ']'\n"
      "o.tb_kurs.Value = '2'\n"
      "o.bt_przel.Click()\n"
      "o.Release()\n"
      "DO arch_pz WITH 0\n"
      "? '[' + arch_pz.Caption + ']'\n"
      "arch_pz.Release()\n"
      "o = CREATEOBJECT('imp_poji', 'I')\n"
      "? '[' + o.lb_dok.Caption + '|' + o.pole_frm.Value + ']'\n"
      "o.bt_typ.Click()\n"
      "? '[' + o.lb_dok.Caption + '|' + o.pole_frm.Value + ']'\n"
      "o.Release()\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[Dostawa niefakturowana - rozliczenie]"), std::string::npos) << r.out;
  // Net 100 plus tax 22 gives 122.00. The label shows the document's 22%, not the 23 in
  // glob_vat_a.
  EXPECT_NE(r.out.find("[122.00|22%]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[Archiwum dokumentów PZ - magazyn: 01  (od dnia: "), std::string::npos)
      << r.out << r.err;
  // imp_poji starts on sales; bt_typ switches it to purchases, and the form code changes too.
  EXPECT_NE(r.out.find("[Sprzedaż|IAP]"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("[Zakup|IBX]"), std::string::npos) << r.out << r.err;
}

}  // namespace
}  // namespace qel::deliveries
