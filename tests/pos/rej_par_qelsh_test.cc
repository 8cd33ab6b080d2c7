// rej_par from qelsh: a script that opens the window finds its receipt list
// in the cursor OPAR, one row per receipt in seller order with the amounts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

// qelsh of the same build tree as this test program.
std::filesystem::path qelsh_program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(RejParFromQelsh, AScriptReadsTheReceiptsInOpar) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::string line =
      "APPEND BLANK\nREPLACE indeks WITH 101, vat WITH 23, cenar WITH 10, data WITH DATE(), ";
  const auto r = testkit::run_qelsh(
      program, dir.path(), "",
      "mag_akt = 1\nhas_status = 'AD'\n? open_all()\n? open_mag(1, .F.)\nSELECT PAR\n" + line +
          "sprzedawca WITH 'CD', paragon WITH '240305000002', ilosc WITH 1\n" + line +
          "sprzedawca WITH 'AB', paragon WITH '240305000001', ilosc WITH 2, karta WITH 5\n"
          "o = CREATEOBJECT('rej_par')\nSELECT OPAR\nCOUNT TO n\n? 'rows:', n\nGO TOP\n"
          "? '[' + sprzedawca + paragon + STR(kwota, 6, 2) + STR(gotowka, 6, 2) + ']'\n"
          "? '[' + TRIM(uwagi) + ']'\nSKIP\n? '[' + sprzedawca + paragon + STR(kwota, 6, 2) + "
          "']'\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.err;
  for (const char* seen : {"rows: 2", "[AB  240305000001  24.60 19.60]",
                           "[karta płatnicza: 5.00 zł]", "[CD  240305000002  12.30]"})
    EXPECT_NE(r.out.find(seen), std::string::npos) << seen << "\n" << r.out << r.err;
}

}  // namespace
}  // namespace qel::pos
