// The prices windows from qelsh, without a display: the price-list window
// stays open under cz_obj with its buttons, a created picker is driven by
// dotted names, and modal windows opened by their procedures close at once.
#include <gtest/gtest.h>

#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::prices {
namespace {

TEST(QelshPrices, WindowsWithoutADisplay) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  testkit::QelshRun r = testkit::run_qelsh(
      QEL_QELSH, dir.path(), "--answer yes",
      "cen_frm1 = 'T'\ncen_trg1 = 'LISTY'\ncen_src1 = 'SRC'\ncen_plk1 = 't.txt'\n"
      "DO cen_zew WITH '', 0\n"
      "? cz_obj.bt_import.Caption + '|' + cz_obj.bt_aktual.Caption\n"
      "o = CREATEOBJECT('get_cen', 0, 300, 'D', -1, 0)\n"
      "o.bt_7.Click()\n? glob_cen\n"
      "DO tab_kur\nDO gr_rab WITH 'N', 0\nDO get_tr\n? 'koniec'\n",
      true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  EXPECT_EQ(r.out, "import cennika|aktualizacja cen.wewn.\n7\nkoniec\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "LISTY" / "CENY_DU.IDX"));
}

}  // namespace
}  // namespace qel::prices
