// The workshop windows from qelsh: built without a display and driven by
// their dotted names, as a technician on the car-service side reaches them.
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::service {
namespace {

// Runs the qelsh program on scripts that create workshop windows, fill their fields and click
// their buttons by name, then compares the whole printed output with an exact text. The program is
// looked up four folder levels above the running test binary, under tools/qelsh, and a test skips
// when it is not there. Each test works in its own temporary folder. Both scripts end by releasing
// variables and restoring them from a .MEM file, so their last printed line shows what was saved
// and not what was still in memory.
std::filesystem::path qelsh_program() {
  return std::filesystem::read_symlink("/proc/self/exe")
             .parent_path()
             .parent_path()
             .parent_path()
             .parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(WorkshopFromQelsh, ARateIsEditedSavedAndPickedByDottedNames) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  // The order of the script matters: has_status is set before the window exists because it decides
  // whether bt_edytuj works, and bt_5 is clicked after bt_zapisz because the code buttons are
  // disabled during an edit.
  const auto r = testkit::run_qelsh(program, dir.path(), "",
                                    "has_status = 'D'\n"
                                    "o = CREATEOBJECT('stw_cen')\n"
                                    "? o.Caption\n"
                                    "o.bt_edytuj.Click()\n"
                                    "o.pole_w5.Value = '44,5'\n"
                                    "o.bt_zapisz.Click()\n"
                                    "o.bt_5.Click()\n"
                                    "? glob_st_k, glob_st_w\n"
                                    "p = CREATEOBJECT('zlec_opc')\n"
                                    "p.zdrk_pzw.Value = '3'\n"
                                    "p.bt_zapisz.Click()\n"
                                    "RELEASE ALL LIKE zdrk_*\n"
                                    "RESTORE FROM ZDRK.MEM ADDITIVE\n"
                                    "? zdrk_pzw, zdrk_czal\n",
                                    true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  EXPECT_EQ(r.out, "Tabela stawek\n5 44.50\n3 0\n") << r.err;
}

TEST(WorkshopFromQelsh, TheModelCodesAreTypedAndSavedInTheModelessWindow) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  const auto r = testkit::run_qelsh(program, dir.path(), "",
                                    "DO bm_def\n"
                                    "? bm_def.Caption\n"
                                    "bm_def.bmz_01.Value = '203046'\n"
                                    "bm_def.bmn_01.Value = '203246'\n"
                                    "bm_def.bt_gotowe.Click()\n"
                                    "RELEASE ALL LIKE bm*\n"
                                    "RESTORE FROM TAB_BAUM.MEM ADDITIVE\n"
                                    "? bmz_01, bmn_01, LEN(bmz_02)\n",
                                    true);
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  // Nothing was typed into bmz_02, yet its length after the restore is 6: an untouched code is
  // still saved, six characters wide.
  EXPECT_EQ(r.out, "Przedefiniowanie baumusterów\n203046 203246 6\n") << r.err;
}

}  // namespace
}  // namespace qel::service
