// The order windows from qelsh, as a technician reaches them: built on the
// offscreen platform and never shown, driven by dotted names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::orders {
namespace {

// qelsh of the same build tree as this test program.
std::filesystem::path qelsh_program() {
  // The link leads to the running test program. The first parent_path drops the program's name and
  // the next two climb two folders, so build/tests/orders/some_test leads to
  // build/tools/qelsh/qelsh. It works only where /proc exists, and moving the test to another
  // depth breaks it.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
         "tools" / "qelsh" / "qelsh";
}

TEST(OrdersFromQelsh, SupplierOrderAndTheProposalWindowByName) {
  const auto program = qelsh_program();
  // The skip ends the test here, so a build without qelsh is reported as skipped and not as
  // failed.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  // Every "?" prints one line, and the expected output below follows their order. The order must
  // be saved before zam_aut is created, because RECNO('ZMA_D') hands the new record to it. Three
  // clicks on bt_tryb bring the window to the service-order mode whose caption is printed last.
  const auto r = testkit::run_qelsh(program, dir.path(), "",
                                    "mag_akt = 1\nhas_user = 'JANK'\nhas_status = 'ADSZ'\n"
                                    "? open_all()\n? open_mag(1, .F.)\n"
                                    "DO zam_d\n"
                                    "? zam_d.bt_new.Caption\n"
                                    "zam_d.bt_new.Click()\n"
                                    "zam_d.pole_ktr.Value = '000020'\n"
                                    "zam_d.pole_prior.Value = 's'\n"
                                    "zam_d.bt_zapisz.Click()\n"
                                    "? RECCOUNT('ZMA_D'), ZMA_D.priorytet\n"
                                    "o = CREATEOBJECT('zam_aut', 20, RECNO('ZMA_D'))\n"
                                    "? o.Caption\n"
                                    "? o.ch_min.Value, o.ch_c.Value\n"
                                    "o.bt_tryb.Click()\no.bt_tryb.Click()\no.bt_tryb.Click()\n"
                                    "? o.bt_typ1.Caption\n",
                                    true);
  ASSERT_EQ(r.rc, 0) << r.err;
  // The priority typed as "s" is stored as "S", and "1" is the count of saved orders.
  EXPECT_EQ(r.out,
            ".T.\n.T.\nNowe zamówienie - MAGAZYN NR. 01\n1 S\n"
            "Zamówienia automatyczne - MAGAZYN NR: 01\n.T. .F.\n"
            "wg aktywnych zleceń serwisowych (dyspozycje bez rezerwacji)\n");
}

TEST(OrdersFromQelsh, TheNumberingAndTheNotesWindowsByName) {
  const auto program = qelsh_program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qelsh is not built";
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  // The window stores the last number used, so after saving 57 the next call of get_fnum gives 58.
  // The click on bt_zapisz has to come before that call.
  const auto r = testkit::run_qelsh(program, dir.path(), "",
                                    "mag_akt = 1\nhas_user = 'JANK'\nhas_status = 'ADSZ'\n"
                                    "? open_all()\n? open_mag(1, .F.)\n"
                                    "o = CREATEOBJECT('zam_num', 1, 'ZO')\n"
                                    "? o.lb_typ.Caption\n"
                                    "o.pole_num.Value = '57'\n"
                                    "o.bt_zapisz.Click()\n"
                                    "? get_fnum(0, 'ZO')\n"
                                    "DO zam_w\n"
                                    "? zam_w.Caption\n",
                                    true);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, ".T.\n.T.\nOstatnie zam.od odbiorców\n58\nWYDANIA WZ - Magazyn nr:  1  -  \n")
      << r.err;
}

}  // namespace
}  // namespace qel::orders
