// The options and order lists from qelsh, as a technician reaches them: a
// modal list does its analysis and closes, the options window is driven by
// dotted names, and the automatic invoices refuse a user without the right S.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::sales {
namespace {

// qelsh of the same build tree as this test program.
std::filesystem::path qelsh_program() {
  return std::filesystem::read_symlink("/proc/self/exe")
             .parent_path()
             .parent_path()
             .parent_path()
             .parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(OptionsFromQelsh, ListsAnalyseWithoutADisplayAndTheCounterIsSetByName) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const auto r = testkit::run_qelsh(
      program, dir.path(), "",
      "mag_akt = 1\nhas_status = 'AS'\n? open_all()\n? open_mag(1, .F.)\n"
      "SELECT ODB\nAPPEND BLANK\nREPLACE kod WITH 7, nazwa WITH 'Klient 7'\n"
      "SELECT ZMP_O\nAPPEND BLANK\n"
      "REPLACE kontrahent WITH 7, indeks WITH 101, ilosc WITH 5, realizacja WITH 5, status WITH ' "
      "'\n"
      "DO ask_zgot\nSELECT ZMP_O\nGO TOP\n? '[' + status + ']'\n"
      "o = CREATEOBJECT('opc_nuf')\no.num_fv.Value = '120'\no.bt_zap_num.Click()\n"
      "? get_fnum(0, 'FV')\n"
      "has_status = 'Z'\nDO fakt_aut\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("[R]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("121"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Wymagane uprawnienia 'S'-sprzedawca..."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qel::sales
