// A clerk's road through the main window and the product card in qelsh, on
// the offscreen platform: a new user's first login, two warehouses, a switch, a search by typing
// and by the scanner's hand-off file, the card opened, edited and saved, the available stock
// corrected, the survey of all warehouses; then the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::catalogue {
namespace {

TEST(MainWindowScenario, ClerksRoad) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const auto scanner = dir.path() / "c" / "tarmel" / "bar_code";
  std::filesystem::create_directories(scanner);
  std::ofstream(scanner / "bc_last.txt") << "XYZ-2\r\n";  // one scan, read at the scanner's tick
  const std::string script =
      "qel_drive_c = '" + (dir.path() / "c").string() +
      "'\n"
      // The manager added the user; her first login sets her password.
      "SELECT 0\nUSE KODY\nAPPEND BLANK\n"
      "REPLACE kod WITH 'AN', imie WITH 'Anna', nazwisko WITH 'Nowa', acc_mod WITH 'ASZD'\n"
      "UNLOCK\nUSE\n"
      "o = CREATEOBJECT('get_user')\no.pole_login.Value = 'an'\no.pole_haslo.Value = 'tajne1'\n"
      "o.bt_ok.Click()\no.pole_powtorz.Value = 'tajne1'\no.bt_ok.Click()\n"
      "? has_user, has_imie, has_status\nRELEASE o\n"
      "DO m_pok_kat\n"
      "? m_pok_kat.lab_mag.Caption\n"
      "SELECT CN\n"
      "APPEND BLANK\nREPLACE indeks WITH 101, kod_prod WITH 'ABC-1', nazwa WITH 'Pierwszy'\n"
      "APPEND BLANK\nREPLACE indeks WITH 102, kod_prod WITH 'XYZ-2', nazwa WITH 'Drugi'\n"
      "UNLOCK\n"
      "m_pok_kat.bm2.Click()\n? mag_akt\n"
      "m_pok_kat.bm1.Click()\n? mag_akt\n"
      "m_pok_kat.pole_seek.Value = 'ABC'\n? CN.indeks\n"
      "m_pok_kat.tick_scanner()\n? CN.indeks\n"
      "o = CREATEOBJECT('pok_tow')\n? o.Caption\n"
      "o.bt_pop.Click()\no.pole_nazwa.Value = 'Drugi poprawiony'\no.pole_lok.Value = 'a-7'\n"
      "o.bt_zap.Click()\n"
      "o.bt_akt.Click()\no.pole_stan_dp.Value = '4'\no.bt_save.Click()\n"
      "o.bt_all.Click()\n? AT('MAGAZYNY LOKALNE', o.pole_info.Value) > 0\n"
      "o.Release()\n? mag_akt\n"
      "SELECT CN\nSET ORDER TO 1\nSEEK STR(102, 8)\n? ALLTRIM(nazwa)\n"
      "SELECT MG\nSET ORDER TO 1\nSEEK STR(102, 8)\n? stan_dp, ALLTRIM(lokal)\n"
      "m_pok_kat.Release()\n";
  const testkit::QelshRun r =
      testkit::run_qelsh(QEL_QELSH, dir.path(), "--answer yes", script, true);
  ASSERT_EQ(r.rc, 0) << r.err << "\n" << r.out;
  EXPECT_EQ(r.out,
            "AN   Anna ASZD\n"
            "Magazyn nr: 1\n"
            "2\n1\n"
            "101\n102\n"
            "[102]  -  (XYZ-2) Drugi\n"
            ".T.\n1\n"
            "Drugi poprawiony\n4.000 A-7\n")
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(scanner / "bc_last.txt"));
}

}  // namespace
}  // namespace qel::catalogue
