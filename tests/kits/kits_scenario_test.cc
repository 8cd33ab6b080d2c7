// The kit windows driven from qelsh without a display, as a technician
// scripts them: a kit defined through CREATEOBJECT with its boxes' Value
// set as typing, saved, then the list opened with DO, which stays open.
#include <gtest/gtest.h>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::kits {
namespace {

TEST(KitsScenario, DefinedByScriptThenListed) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::string script =
      "has_user = 'JK'\nmag_akt = 1\nglob_indeks = 0\n"
      "? open_all()\n? open_mag(1, .F.)\n"
      "SELECT CN\nAPPEND BLANK\nREPLACE indeks WITH 100, nazwa WITH 'Regal', zestaw WITH 'Z', "
      "typ_zest WITH 'P'\n"
      "APPEND BLANK\nREPLACE indeks WITH 10, nazwa WITH 'Polka', jedn_miary WITH 'szt'\n"
      "SEEK STR(100, 8)\n"
      "o = CREATEOBJECT('def_zest', 100)\n"
      "o.pg_z.Page2.pole_ind3.Value = '10'\n"
      "? o.pg_z.Page2.pole_naz3.Value\n"
      "o.pg_z.Page2.pole_szt3.Value = '2,5'\n"
      "o.pole_kwt.Value = '7,5'\n"
      "o.bt_zapisz.Click()\n"
      "SELECT ZS\nSET ORDER TO 1\nSEEK STR(100, 8)\n"
      "? indeks_bis, ilosc, koszt_wyr\n"
      "DO zestawy\n"
      "? zestawy.Grid1.ActiveRow\n"
      "? zestawy.pole_pok.Value\n"
      "zestawy.Release()\n"
      "? TYPE('zestawy.Name')\n";
  const auto r = testkit::run_qelsh(QEL_QELSH, dir.path(), "", script, true);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("Polka\n"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("10 2.50000 7.50\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n1\n100\nU\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace qel::kits
