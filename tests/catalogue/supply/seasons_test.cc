// sezon over SEZ.MEM: the defaults, saving one season over what another
// station saved meanwhile, values stored as typed, and the window, which
// only "Gotowe" leaves.
#include "catalogue/detail/seasons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/detail/seasons_window.h"
#include "catalogue/supply/supply_fixture.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::catalogue {
namespace {

namespace settings = shell::settings;

// Every context here reads and writes the one SEZ.MEM in the test's folder, while its variables
// are its own. That is how a single process plays two stations.
class Seasons : public testing::SupplyTest {
 protected:
  void SetUp() override {
    SupplyTest::SetUp();
    // Removed before the load, so that all three seasons start from the defaults 1, 5, 22, 7.
    std::filesystem::remove(dir_.path() / "SEZ.MEM");
    settings::load_group(cx_, settings::groups::kSez);
  }
  // Another station's copy of the file: its own variables, written whole.
  void other_station_saves(int n, const Season& v) {
    // The group is loaded before one season is set because write_group puts the whole group in the
    // file. cx_ keeps its older values in memory.
    Context other;
    other.set_data_dir(dir_.path());
    vars::attach_vars(other);
    settings::load_group(other, settings::groups::kSez);
    const std::string k = std::to_string(n);
    other.vars->set("sez_d_od" + k, Value(v[0]));
    other.vars->set("sez_m_od" + k, Value(v[1]));
    other.vars->set("sez_d_do" + k, Value(v[2]));
    other.vars->set("sez_m_do" + k, Value(v[3]));
    settings::write_group(other, settings::groups::kSez);
  }
  // Read through a new context, so the answer comes from the file and not from what cx_ remembers.
  Season in_file(int n) {
    Context fresh;
    fresh.set_data_dir(dir_.path());
    vars::attach_vars(fresh);
    settings::load_group(fresh, settings::groups::kSez);
    return load_season(fresh, n);
  }
};

TEST_F(Seasons, SavingOneKeepsTheOthersAsTheFileHasThem) {
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(load_season(cx_, n), (Season{1, 5, 22, 7})) << n;
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "SEZ.MEM")) << "written at start-up";
  other_station_saves(3, {1, 12, 28, 2});
  // cx_ still holds 1, 5, 22, 7 for season 3 here. Writing its memory as it stands would undo the
  // other station's save.
  ASSERT_TRUE(save_season(cx_, 2, {31, 2, 99, 0}));
  EXPECT_EQ(in_file(2), (Season{31, 2, 99, 0})) << "stored as typed";
  EXPECT_EQ(in_file(3), (Season{1, 12, 28, 2})) << "the other station's season stands";
  EXPECT_EQ(in_file(1), (Season{1, 5, 22, 7}));
  EXPECT_EQ(load_season(cx_, 3), (Season{1, 12, 28, 2})) << "taken over in memory too";
}

TEST_F(Seasons, WindowLeavesOnlyThroughGotowe) {
  EXPECT_EQ(season_number("2"), 2);
  EXPECT_EQ(season_number("4"), 0);
  SeasonWindow w(cx_, 2);
  EXPECT_EQ(w.windowTitle(), "Definiowanie sezonu");
  EXPECT_FALSE(w.window_style().close_box);
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The boxes follow the order of Season, so box 2 is sez_d_do.
  EXPECT_EQ(w.box(2)->text(), "22");
  w.box(0)->clear();
  QTest::keyClicks(w.box(0), "123");
  EXPECT_EQ(w.box(0)->text(), "12") << "two digits";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible()) << "Esc does not leave";
  w.findChild<QPushButton*>("bt_gotowe")->click();
  EXPECT_FALSE(w.isVisible());
  // Only the first value was typed over; the other three go back as they were shown.
  EXPECT_EQ(in_file(2), (Season{12, 5, 22, 7}));
}

}  // namespace
}  // namespace qel::catalogue
