// The customers' orders button of the main window, pressed in qelsh on a
// data folder from the structure verification, which holds no IMPZ.MEM:
// the order files' settings are read through their read-or-create group,
// so the missing file is made with the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "platform/vars/var_store.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::catalogue {
namespace {

TEST(OrderSettings, AMissingImpzMemIsMadeWithTheDefaults) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::filesystem::path impz = dir.path() / "IMPZ.MEM";
  ASSERT_FALSE(std::filesystem::exists(impz));
  const testkit::QelshRun r =
      testkit::run_qelsh(QEL_QELSH, dir.path(), "--answer yes",
                         "has_imie = 'A'\nhas_nazwisko = 'B'\nhas_status = 'ASZD'\nDO m_pok_kat\n"
                         "m_pok_kat.bt_zo.Click()\n? impz_pth, impz_typ\n",
                         true);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "c:\\import M\n") << r.err;
  EXPECT_EQ(r.err.find("error "), std::string::npos) << r.err;
  vars::VarStore file;
  ASSERT_TRUE(file.restore(impz));
  EXPECT_EQ(file.get("impz_pth").text(), "c:\\import");
  EXPECT_EQ(file.get("impz_tplm").text(), "*.DOK");
}

}  // namespace
}  // namespace qel::catalogue
