// The co-operation settings: the two copies of DEF.MEM and SERWIS.MEM.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/vars/var_store.h"
#include "service/options/coop_settings.h"
#include "service_fixture.h"

namespace qel::service::testing {
namespace {

// Checks how the settings form is read from and saved to two DEF.MEM files, one in the data folder
// and one under vud, and who may open it. The tests put different margins into the two files, so a
// value shown in the wrong column or saved to the wrong copy is noticed. Files are read back
// through a separate variable store, apart from the variables in force in the context.
class CoopSettingsTest : public ServiceTest {
 protected:
  std::filesystem::path own() { return dir_.path() / "DEF.MEM"; }
  std::filesystem::path theirs() { return dir_.path() / "vud" / "DEF.MEM"; }
  // The def_* of a copy, read into a store of its own.
  double in(const std::filesystem::path& file, const char* name) {
    // Restoring into cx_.vars instead would overwrite the values the tests compare with.
    vars::VarStore v;
    EXPECT_TRUE(v.restore(file)) << file;
    return v.get(name).number();
  }
};

TEST_F(CoopSettingsTest, WithoutTheirCopyBothColumnsShowOursAndSavingMakesIt) {
  // Does no harm when the file is absent: remove then just returns false.
  std::filesystem::remove(theirs());
  trade::set_var(cx_, "def_mrS", Value(7.5, 1));
  trade::set_var(cx_, "def_mrD", Value(3.0, 1));
  // Saved from the variables just set, so the file and the context agree before the form is read.
  ASSERT_TRUE(cx_.vars->save(own(), vars::Selection::like("def_*")));
  CoopForm f = read_coop_settings(cx_);
  EXPECT_EQ(f.prcS_VUD, 7.5);
  EXPECT_EQ(f.prcS_QEL, 7.5);
  EXPECT_EQ(f.prcD_VUD, 3);
  // From here the columns differ: 9 must reach only their file while ours keeps 7.5, and prcD_QEL
  // is looked for in our file under def_mrG.
  f.prcS_VUD = 9;
  f.prcD_QEL = 4;
  f.ch_RW = true;
  save_coop_settings(cx_, f);
  ASSERT_TRUE(std::filesystem::exists(theirs())) << "MAIN.DBF is there";
  EXPECT_EQ(in(theirs(), "def_mrS"), 9);
  EXPECT_EQ(in(theirs(), "def_RW"), 1);
  EXPECT_EQ(in(own(), "def_mrS"), 7.5);
  EXPECT_EQ(in(own(), "def_mrG"), 4) << "our copy takes the dispatcher margin";
  EXPECT_EQ(in(own(), "def_RW"), 1) << "one set of consents";
}

TEST_F(CoopSettingsTest, TheirCopyIsShownInItsColumnOnly) {
  vars::VarStore v;
  // 11 against our 5 shows which file each column was filled from.
  v.declare("def_mrS", Value(11.0, 1));
  v.declare("def_mrD", Value(6.0, 1));
  v.declare("def_mrG", Value(1.5, 1));
  v.declare("def_RW", Value(1.0, 0));
  ASSERT_TRUE(v.save(theirs()));
  trade::set_var(cx_, "def_mrS", Value(5.0, 1));
  ASSERT_TRUE(cx_.vars->save(own(), vars::Selection::like("def_*")));
  const CoopForm f = read_coop_settings(cx_);
  EXPECT_EQ(f.prcS_VUD, 11);
  EXPECT_EQ(f.prcG_VUD, 1.5);
  EXPECT_EQ(f.prcS_QEL, 5);
  EXPECT_TRUE(f.ch_RW);
  EXPECT_EQ(trade::var_num(cx_, "def_mrS"), 5) << "our margins stay in force";
}

TEST_F(CoopSettingsTest, AFolderWithoutTheVehicleFileGetsNoCopy) {
  CoopForm f = read_coop_settings(cx_);
  // This folder does not exist, so it has no MAIN.DBF, and the save must not create a DEF.MEM
  // there.
  f.pole_pth = "elsewhere";
  f.pole_sys = 3;
  save_coop_settings(cx_, f);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "elsewhere" / "DEF.MEM"));
  EXPECT_FALSE(std::filesystem::exists(theirs()));
  vars::VarStore v;
  // The path and the system number are stored in SERWIS.MEM even though no DEF.MEM was copied.
  ASSERT_TRUE(v.restore(dir_.path() / "SERWIS.MEM"));
  EXPECT_EQ(v.get("ser_pth").text(), "elsewhere");
  EXPECT_EQ(v.get("ser_sys").number(), 3);
}

TEST_F(CoopSettingsTest, OnlyTheAdministratorOpensThem) {
  cx_.vars->set("has_status", Value("SZD"));
  EXPECT_FALSE(may_set_coop(cx_));
  EXPECT_EQ(last_text(), "Do tej opcji ma dostępy jedynie 'A'-administrator...");
  cx_.vars->set("has_status", Value("A"));
  EXPECT_TRUE(may_set_coop(cx_));
}

}  // namespace
}  // namespace qel::service::testing
