// The import settings of a warehouse on a data folder from the structure
// verification, which holds no IMP.MEM: the data folder's file is read
// through its read-or-create group (made with the defaults when missing),
// then the warehouse's own copy over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/open/built_folder.h"
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "stock/import/imp_settings.h"
#include "testkit/temp_dir.h"

namespace qel::stock {
namespace {

namespace fs = std::filesystem;

TEST(ImpSettings, AMissingImpMemIsMadeThenTheWarehouseCopyReadOverIt) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  ASSERT_FALSE(fs::exists(dir.path() / "IMP.MEM"));
  Context cx;
  cx.set_data_dir(dir.path());
  vars::VarStore& v = vars::attach_vars(cx);
  data::install_error_handler(cx);
  const int errors = cx.errors().count();
  EXPECT_FALSE(load_imp(cx, 1));  // no copy of warehouse 1 yet
  EXPECT_EQ(cx.errors().count(), errors);
  EXPECT_EQ(v.get("imp_typ").text(), "M");
  vars::VarStore made;
  ASSERT_TRUE(made.restore(dir.path() / "IMP.MEM"));
  EXPECT_EQ(made.get("imp_pth").text(), "c:\\import");

  v.set("imp_typ", Value("P"));
  ASSERT_TRUE(save_imp(cx, 1, true));
  v.set("imp_typ", Value("X"));
  EXPECT_TRUE(load_imp(cx, 1));
  EXPECT_EQ(v.get("imp_typ").text(), "P");
}

}  // namespace
}  // namespace qel::stock
