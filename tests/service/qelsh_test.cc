// The service windows from qelsh, as a technician reaches them: built on
// the offscreen platform and never shown, driven by dotted names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "platform/core/context.h"
#include "service/tables/car_service_tables.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::service {
namespace {

// Runs short scripts through the built qelsh program and compares everything they print with the
// expected text. Each test copies the built folder into a temporary directory, adds a car-service
// database as its subfolder vud, and lets the script open the tables, append its own rows and work
// a window by name. The tests skip themselves when the program has not been built.
std::filesystem::path qelsh_program() {
  // Three steps up from the test binary lead to the build root: from /b/tests/service/x to /b,
  // which gives /b/tools/qelsh/qelsh.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(ServiceFromQelsh, TheReservationsWindowByName) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  Context cx;
  // The folder name has to match ser_pth in the script, which is given relative to the run's
  // directory.
  ASSERT_TRUE(make_car_service_database(cx, dir.path() / "vud"));
  const auto r = testkit::run_qelsh(
      program, dir.path(), "",
      "mag_akt = 1\nhas_user = 'JANK'\nhas_status = 'ADSZ'\nser_pth = 'vud'\n"
      "? open_all()\n? open_mag(1, .F.)\n? open_vud(ser_pth)\n"
      "SELECT ZLC\nAPPEND BLANK\n"
      "REPLACE zlecenie WITH 1234, pozycja WITH 42, status WITH 'N', serwis WITH 1\n"
      "DO ser_rez WITH 1\n"
      "? ser_rez.Caption\n"
      "? ser_rez.pole_zlec.Caption\n"
      "ser_rez.bt_nowy.Click()\n"
      "? ser_rez.bt_zapisz.Enabled, ser_rez.bt_nowy.Enabled\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  // The three .T. lines come from the opening calls, so a table set that fails to open shows up
  // here too. The caption ends after the dash, and 1234 is the order appended just before. After
  // the click on bt_nowy, bt_zapisz is enabled and bt_nowy is not.
  EXPECT_EQ(r.out, ".T.\n.T.\n.T.\nMagazyn nr: 1 - \n1234\n.T. .F.\n") << r.err;
}

// The issue window's work list is the cursor RW_TMP: a script reads its rows
// and sees the marking of the window's button.
TEST(ServiceFromQelsh, TheIssueListIsACursor) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  Context cx;
  ASSERT_TRUE(make_car_service_database(cx, dir.path() / "vud"));
  // The reservation asks for 3 pieces and has 1 issued, so the list should offer 3 - 1 = 2.
  const auto r = testkit::run_qelsh(
      program, dir.path(), "",
      "mag_akt = 1\nhas_user = 'JANK'\nhas_status = 'ADSZ'\nser_pth = 'vud'\n"
      "? open_all()\n? open_mag(1, .F.)\n? open_vud(ser_pth)\n"
      "SELECT REZ\nAPPEND BLANK\n"
      "REPLACE zlecenie WITH 1234, pozycja WITH 42, indeks WITH 7, magazyn WITH 1, "
      "ilosc WITH 3, rezerwacja WITH 3, gotowe WITH 1, nazwa WITH 'Filtr'\n"
      "SELECT ZLC\nAPPEND BLANK\n"
      "REPLACE zlecenie WITH 1234, pozycja WITH 42, status WITH 'N', serwis WITH 1\n"
      "o = CREATEOBJECT('ser_rw', 'RW', 'S', 1234, DATE(), 'płatne', 42)\n"
      "SELECT RW_TMP\n"
      "? RECCOUNT(), zrodlo, ALLTRIM(nazwa), ALLTRIM(STR(ilosc_akt, 12, 3)), stat_il\n"
      "? ALLTRIM(opis)\n"
      "o.bt_all.Click()\n"
      "? stat_il, ALLTRIM(opis)\n"
      "o.Release()\n"
      "? USED('RW_TMP')\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  // Two spaces follow REZ because zrodlo is printed untrimmed and is four characters wide. The
  // button turns stat_il from Y to G, and releasing the window object closes the cursor, hence the
  // final .F.
  EXPECT_EQ(r.out, ".T.\n.T.\n.T.\n1 REZ  Filtr 2.000 Y\nmożna wystawić RW\nG do RW\n.F.\n")
      << r.err;
}

}  // namespace
}  // namespace qel::service
