// The co-operation windows from qelsh, never shown: opened by name and
// driven by dotted names as a technician reaches them.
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

// Runs qelsh as a separate process on a copied data folder, feeds it a script and compares the
// whole printed text. The program is found from the test's own binary: /b/tests/service/t loses
// its file name and two directories and becomes /b/tools/qelsh/qelsh, so both must lie in one
// build tree.
std::filesystem::path qelsh_program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(CoopFromQelsh, TheDepositsAndRequestWindowsByName) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  Context cx;
  ASSERT_TRUE(make_car_service_database(cx, dir.path() / "vud"));
  std::filesystem::create_directories(dir.path() / "vud" / "zam_yop");
  // Assignments, DO and Click print nothing, so the expected text has one line for each "?"
  // command, six in all.
  const auto r = testkit::run_qelsh(program, dir.path(), "",
                                    "mag_akt = 1\nhas_user = 'JANK'\nhas_status = 'ADSZ'\n"
                                    "imp_p_VUD = 'vud'\n"
                                    "? open_all()\n? open_mag(1, .F.)\n"
                                    "DO dep_mag\n"
                                    "? dep_mag.Caption\n"
                                    "dep_mag.bt_nowy.Click()\n"
                                    "? dep_mag.bt_zapisz.Enabled, dep_mag.bt_nowy.Enabled\n"
                                    "DO zam_cz WITH 45, 123\n"
                                    "? zam_cz.lab_kod.Caption\n"
                                    "? zam_cz.bt_wyslij.Enabled\n",
                                    true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  // The windows' arguments come back swapped and padded to six digits: WITH 45, 123 gives
  // VUD-000045 after YOP-000123.
  EXPECT_EQ(r.out, ".T.\n.T.\nEwidencja depozytów\n.T. .F.\nYOP-000123  VUD-000045\n.T.\n")
      << r.err;
}

}  // namespace
}  // namespace qel::service
