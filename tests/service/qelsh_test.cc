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

std::filesystem::path qelsh_program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(ServiceFromQelsh, TheReservationsWindowByName) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  Context cx;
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
  EXPECT_EQ(r.out, ".T.\n.T.\n.T.\nMagazyn nr: 1 - \n1234\n.T. .F.\n") << r.err;
}

}  // namespace
}  // namespace qel::service
