// The sales window opened by qelsh on a data folder from the structure
// verification, which holds no DEF.MEM: the mark-up minimums are read
// through their read-or-create group, so a missing file is made with the
// defaults and one that is there is read, never rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/open/built_folder.h"
#include "platform/vars/var_store.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::sales {
namespace {

namespace fs = std::filesystem;

TEST(OpeningSettings, DefMemIsReadOrCreated) {
  struct Case {
    const char* name;
    double kept_mrs;  // 0: no DEF.MEM before
    const char* out;
  };
  for (const Case& c : {Case{"missing", 0, "5 2\n"}, Case{"there", 7, "7 2\n"}}) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    data::testing::copy_built_folder(dir.path());
    const fs::path def = dir.path() / "DEF.MEM";
    if (c.kept_mrs != 0) {
      vars::VarStore v;
      v.set("def_mrs", Value(c.kept_mrs));
      v.set("def_mrd", Value(2.0));
      ASSERT_TRUE(v.save(def));
    }
    ASSERT_EQ(fs::exists(def), c.kept_mrs != 0);
    const auto before = c.kept_mrs != 0 ? fs::last_write_time(def) : fs::file_time_type();
    const testkit::QelshRun r = testkit::run_qelsh(
        QEL_QELSH, dir.path(), "-k -e --answer yes",
        "DO open_all\nDO open_mag WITH 1, .F.\nhas_status = 'ASZD'\nDO m_rob_spr\n"
        "? def_mrs, def_mrd\n",
        true);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << r.err;
    EXPECT_EQ(r.err.find("error "), std::string::npos) << r.err;
    vars::VarStore file;
    ASSERT_TRUE(file.restore(def));
    EXPECT_EQ(file.get("def_mrs").number(), c.kept_mrs != 0 ? c.kept_mrs : 5);
    if (c.kept_mrs != 0) {
      EXPECT_EQ(fs::last_write_time(def), before) << "rewritten";
    }
  }
}

}  // namespace
}  // namespace qel::sales
