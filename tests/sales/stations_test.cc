// The sales stations: their work files made, held, rebuilt and freed, and
// the colours of their buttons.
#include "sales/station/stations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sales/station/header.h"
#include "sales_fixture.h"

namespace qel::sales {
namespace {

namespace fs = std::filesystem;

// Opens, releases and reopens stations, then checks three things that must agree: the station's
// row, the work files on disk and the areas open in the session. The six-digit code that open_stn
// takes from the clock names the FA, BF and MF files and begins the row's plik field. A held
// station is released and the templates opened again before the next open_stn, the state that
// bt_logout is expected to reach in one call.
class Stations : public testing::SalesTest {};

TEST_F(Stations, FirstOpeningMakesTheFilesAndHoldsTheStation) {
  ASSERT_TRUE(open_stn(cx_, 3));
  // 10:20:30 is 37230 seconds after midnight.
  EXPECT_EQ(trade::var_text(cx_, "pole_plik"), "037230");
  for (const char* k : {"FA", "BF", "MF"}) EXPECT_TRUE(fs::exists(work_file(cx_, k, "037230")));
  // The code fills the first 6 of the field's 128 characters and blanks the rest, so codes are
  // compared through substr(0, 6).
  EXPECT_EQ(stn(3, "plik"), std::string("037230") + std::string(122, ' '));
  EXPECT_EQ(stn(3, "wolne"), "N");
  EXPECT_EQ(stn(3, "po_rej"), "T");
  EXPECT_EQ(stn(3, "po_dr"), "T");
  EXPECT_EQ(trade::var_num(cx_, "akt_stan_f"), 3);
  EXPECT_EQ(s().area_of("FAK"), 202);
  EXPECT_EQ(s().area_of("BUF"), 203);
  EXPECT_EQ(s().area_of("MFK"), 204);
}

TEST_F(Stations, NewCodeWhoseFilesLieInDoksIsDrawnAgain) {
  // Another station's files of the code the clock would give.
  ASSERT_TRUE(open_stn(cx_, 1));
  release_station(cx_);
  open_templates(cx_);
  ASSERT_TRUE(open_stn(cx_, 2));
  // The clock has not moved since station 1 took 037230, so the code goes up by one instead of
  // sharing its files.
  EXPECT_EQ(trade::var_text(cx_, "pole_plik"), "037231");
  EXPECT_NE(stn(1, "plik").substr(0, 6), stn(2, "plik").substr(0, 6));
}

TEST_F(Stations, StationWithoutItsBufferIsRebuiltEmptyUnderANewCode) {
  ASSERT_TRUE(open_stn(cx_, 1));
  line(10, 1, 5);
  release_station(cx_);
  fs::remove(work_file(cx_, "BF", "037230"));
  // 11:00:00 is 39600 seconds, so the new code tells a rebuilt station from one merely reopened.
  clock_->set(*DateTime::from_parts(2024, 3, 5, 11, 0, 0));
  open_templates(cx_);
  ASSERT_TRUE(open_stn(cx_, 1));
  EXPECT_EQ(trade::var_text(cx_, "pole_plik"), "039600");
  EXPECT_FALSE(fs::exists(work_file(cx_, "FA", "037230")));
  EXPECT_FALSE(fs::exists(work_file(cx_, "MF", "037230")));
  EXPECT_EQ(s().reccount("FAK"), 0u);
}

TEST_F(Stations, TakenStationAsksAndNoLeavesItUntouched) {
  ASSERT_TRUE(open_stn(cx_, 4));
  release_station(cx_);
  mark_station(cx_, 4, "wolne", "N");  // a workstation that ended without freeing it
  open_templates(cx_);
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(open_stn(cx_, 4));
  EXPECT_EQ(last_text(),
            "Stanowisko jest oznaczone jako zajęte, czy mimo wszystko spróbować je otworzyć?");
  EXPECT_EQ(trade::var_num(cx_, "akt_stan_f"), 0);
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(open_stn(cx_, 4));
}

TEST_F(Stations, ColoursFollowTheRows) {
  for (int n : {1, 2, 3, 4}) {
    ASSERT_TRUE(open_stn(cx_, n));
    release_station(cx_);
    open_templates(cx_);
    clock_->set(clock_->now().plus_msecs(1000));
  }
  // Each mark changes one column of a station already freed, so each colour has a single cause;
  // c[n - 1] belongs to station n.
  mark_station(cx_, 2, "wolne", "N");
  mark_station(cx_, 3, "po_rej", "N");
  mark_station(cx_, 4, "po_dr", "N");
  ASSERT_TRUE(open_stn(cx_, 1));
  pole_check(cx_);
  const auto& c = station_page(cx_).colour;
  EXPECT_EQ(c[0], kGreen);
  EXPECT_EQ(c[1], kRed);
  EXPECT_EQ(c[2], kBlue);
  EXPECT_EQ(c[3], kLightBlue);
  EXPECT_EQ(c[4], kGrey);  // never used
  // The other page shows 21-40: the held station 1 is not among them.
  switch_page(cx_);
  EXPECT_EQ(station_page(cx_).first, 21);
  EXPECT_EQ(station_page(cx_).colour[0], kGrey);
}

TEST_F(Stations, LogoutFreesTheStationAndOpensTheTemplates) {
  ASSERT_TRUE(open_stn(cx_, 5));
  bt_logout(cx_);
  EXPECT_EQ(stn(5, "wolne"), "T");
  EXPECT_EQ(trade::var_num(cx_, "akt_stan_f"), 0);
  // Area 0 means not open: MFK is closed, while FAK is open in area 202 again, now on the
  // template.
  EXPECT_EQ(s().area_of("MFK"), 0);
  EXPECT_EQ(s().area_of("FAK"), 202);
  EXPECT_TRUE(edit_state(cx_).locked);
}

}  // namespace
}  // namespace qel::sales
