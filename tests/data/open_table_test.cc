// Opening free tables, appending and locking in the current work area.
#include <gtest/gtest.h>

#include "data/tables/append.h"
#include "data/tables/environment.h"
#include "data/tables/open_table.h"
#include "data_fixture.h"

namespace qel::data {
namespace {

class OpenTable : public testing::DataTest {
 protected:
  void SetUp() override {
    make_table("KODY.DBF", {{"KOD", 'C', 4}}, {{Value("AB")}, {Value("CD")}});
    std::filesystem::create_directory(dir_ / "MAG_01");
    make_table("MAG_01/OBR_KOM.DBF", {{"TEKST", 'C', 10}}, {{Value("x")}});
  }
  store::Session& s() { return *cx_.session; }
};

TEST_F(OpenTable, OpensUnderTheDefaultAliasInTheCurrentArea) {
  s().select(5);
  EXPECT_TRUE(open_dbf(cx_, "MAG_01\\obr_kom"));
  EXPECT_EQ(s().current(), 5);
  EXPECT_EQ(s().area_of("OBR_KOM"), 5);
  EXPECT_EQ(s().cur()->table->mode(), store::OpenMode::Shared);
  EXPECT_TRUE(flag(cx_, "glob_err"));

  s().select(6);
  EXPECT_TRUE(open_dbf(cx_, "kody", "E", "kd"));
  EXPECT_EQ(s().area_of("KD"), 6);
  EXPECT_EQ(s().cur()->table->mode(), store::OpenMode::Exclusive);
}

TEST_F(OpenTable, AnAliasOpenElsewhereIsOpenedAgainInItsArea) {
  s().select(3);
  ASSERT_TRUE(open_dbf(cx_, "kody"));
  s().select(8);
  EXPECT_TRUE(open_dbf(cx_, "kody", "E"));
  EXPECT_EQ(s().current(), 3);
  EXPECT_EQ(s().area_of("KODY"), 3);
  EXPECT_EQ(s().cur()->table->mode(), store::OpenMode::Exclusive);
}

TEST_F(OpenTable, AMissingFileGivesFalseAndRaisesRepThis) {
  EXPECT_FALSE(open_dbf(cx_, "BRAK"));
  EXPECT_TRUE(flag(cx_, "rep_this"));
  EXPECT_TRUE(flag(cx_, "glob_err"));
  EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(OpenTable, IndexFilesBecomeTheIndexListFirstControlling) {
  ASSERT_TRUE(open_dbf(cx_, "kody", "E"));
  ASSERT_TRUE(s().index_to(*s().cur(), "kody_a", "kod", "", true));
  s().close_all();
  ASSERT_TRUE(open_dbf(cx_, "kody", "S", "", {"kody_a"}));
  EXPECT_EQ(s().order_number(*s().cur()), 1);
  s().go_top();
  EXPECT_EQ(s().field("", "kod")->text(), "CD  ");  // the file's descending order
}

TEST_F(OpenTable, AppendBlankMakesTheNewRecordCurrent) {
  ASSERT_TRUE(open_dbf(cx_, "kody"));
  app_bl(cx_);
  EXPECT_EQ(s().reccount(), 3u);
  EXPECT_EQ(s().recno(), 3u);
  EXPECT_EQ(s().field("", "kod")->text(), "    ");
  EXPECT_FALSE(flag(cx_, "was_err"));
}

// The lock attempts fail quietly, as RLOCK()/FLOCK() do; an append, which
// locks by itself, reports the lock held elsewhere.
TEST_F(OpenTable, LocksHeldElsewhereFailQuietlyAppendRaisesWasErr) {
  ASSERT_TRUE(open_dbf(cx_, "kody"));
  auto other = store::Table::open(dir_ / "KODY.DBF", store::OpenMode::Shared, cx_.errors());
  ASSERT_TRUE(other && other->lock_record(1));
  s().go(1);
  EXPECT_FALSE(rec_lock(cx_));
  EXPECT_FALSE(flag(cx_, "was_err"));
  EXPECT_TRUE(flag(cx_, "glob_err"));
  s().go(2);
  EXPECT_TRUE(rec_lock(cx_));

  other->unlock_all();
  s().unlock();
  ASSERT_TRUE(other->lock_file());
  EXPECT_FALSE(file_lock(cx_));
  EXPECT_FALSE(flag(cx_, "was_err"));
  app_bl(cx_);
  EXPECT_TRUE(flag(cx_, "was_err"));
  EXPECT_EQ(s().reccount(), 2u);
  ASSERT_FALSE(dialogs_->shown().empty());
  EXPECT_EQ(dialogs_->last().title, "Przykro mi...");
}

TEST_F(OpenTable, AllSetsHidesDeletedRecordsAndCreatesErrInfo) {
  cx_.session->deleted_hidden = false;
  set_text_var(cx_, "err_info", "KODY");
  all_sets(cx_);
  EXPECT_TRUE(cx_.session->deleted_hidden);
  EXPECT_EQ(text_var(cx_, "err_info"), "");
}

}  // namespace
}  // namespace qel::data
