// The options and order lists from qelsh, as a technician reaches them: a
// modal list does its analysis and closes, the options window is driven by
// dotted names, and the automatic invoices refuse a user without the right S.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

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

// A German-speaking user: these windows have no German captions, so each
// shows its Polish one (read back through the running shell).
TEST(OptionsFromQelsh, AGermanUserSeesThePolishCaptions) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::pair<const char*, const char*> windows[] = {
      {"opc_nuf", "Faktury sprzedaży"},
      {"opc_nuf1", "Faktury sprzedaży"},
      {"opc_nkn", "Definiowanie listy kont indywidualnych"},
      {"m_spr_drk", "Drukowanie dokumentów"},
      {"ask_zgot", "Pozycje gotowe do sprzedaży"},
      {"fakt_aut", "Faktury automatyczne"}};
  std::string script =
      "mag_akt = 1\nhas_status = 'AS'\nglob_lang = 'DE'\n? open_all()\n"
      "? open_mag(1, .F.)\n";
  for (const auto& [name, caption] : windows)
    script += std::string("o = CREATEOBJECT('") + name + "')\n? '" + name +
              ": [' + o.Caption + ']'\nRELEASE o\n";
  const auto r = testkit::run_qelsh(program, dir.path(), "", script, true);
  ASSERT_EQ(r.rc, 0) << r.err;
  for (const auto& [name, caption] : windows)
    EXPECT_NE(r.out.find(std::string(name) + ": [" + caption + "]"), std::string::npos)
        << name << "\n"
        << r.out << r.err;
}

}  // namespace
}  // namespace qel::sales
