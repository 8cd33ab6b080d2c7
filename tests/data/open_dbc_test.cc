// Opening tables of a database container with open_dbc.
#include <gtest/gtest.h>

#include "data/tables/open_table.h"
#include "data_fixture.h"
#include "platform/store/dbc.h"

namespace qel::data {
namespace {

class OpenDbc : public testing::DataTest {
 protected:
  void with_container() {
    auto db = store::Database::create(dir_ / "QEL.DBC", cx_.errors());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->create_table(dir_ / "KODY.DBF", {{"KOD", 'C', 4}}));
    ASSERT_TRUE(db->create_table(dir_ / "CENNIK.DBF", {{"INDEKS", 'N', 8}}));
  }
  DbcRequest req(std::string a_plik, std::string ali = {}) {
    DbcRequest r;
    r.baza = "QEL";
    r.a_plik = std::move(a_plik);
    r.ali = std::move(ali);
    return r;
  }
  store::Session& s() { return *cx_.session; }
};

TEST_F(OpenDbc, WithoutTheContainerGivesFalseSilently) {
  make_table("KODY.DBF", {{"KOD", 'C', 4}});
  EXPECT_FALSE(open_dbc(cx_, req("kody", "KODY")));
  EXPECT_TRUE(dialogs_->shown().empty());
  EXPECT_EQ(s().area_of("KODY"), 0);
}

TEST_F(OpenDbc, OpensUnderTheAliasAndResetsTheClashCount) {
  with_container();
  set_number_var(cx_, "glob_elp", 7);
  s().select(20);
  EXPECT_TRUE(open_dbc(cx_, req("kody", "KODY")));
  EXPECT_EQ(s().current(), 20);
  EXPECT_EQ(s().area_of("KODY"), 20);
  EXPECT_EQ(number_var(cx_, "glob_elp"), 0);
  EXPECT_EQ(text_var(cx_, "err_info"), "KODY");
  EXPECT_NE(runtime(cx_).current_database(), nullptr);
  s().select(21);
  EXPECT_TRUE(open_dbc(cx_, req("cennik")));
  EXPECT_EQ(s().area_of("CENNIK"), 21);
  EXPECT_EQ(text_var(cx_, "err_info"), "");
}

TEST_F(OpenDbc, AMissingFileClosesTheAreaAndFlashesItsName) {
  with_container();
  s().select(4);
  ASSERT_TRUE(open_dbc(cx_, req("cennik")));
  EXPECT_FALSE(open_dbc(cx_, req("MAG_01\\magazyn", "MG")));
  EXPECT_EQ(s().area_of("CENNIK"), 0) << "the table of the current area was closed";
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_EQ(dialogs_->last().text, "Brak pliku: MAG_01\\magazyn");
  EXPECT_EQ(dialogs_->last().title, "Błąd wywołania...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 100);
}

TEST_F(OpenDbc, AnAliasOpenElsewhereCountsAsOpen) {
  with_container();
  s().select(2);
  ASSERT_TRUE(open_dbc(cx_, req("kody", "KODY")));
  s().select(3);
  ASSERT_TRUE(open_dbc(cx_, req("cennik", "CN")));
  EXPECT_TRUE(open_dbc(cx_, req("kody", "KODY")));
  EXPECT_EQ(s().current(), 2);
  EXPECT_EQ(s().area_of("CN"), 0) << "the table current at the call was closed";
  EXPECT_TRUE(dialogs_->shown().empty()) << "the clash is counted, not shown";
  EXPECT_EQ(number_var(cx_, "glob_elp"), 0);
}

TEST_F(OpenDbc, ExclusiveUseHeldElsewhereFailsAfterThreeQuietAttempts) {
  with_container();
  auto held = store::Table::open(dir_ / "KODY.DBF", store::OpenMode::Exclusive, cx_.errors());
  ASSERT_TRUE(held);
  int before = cx_.errors().count();
  DbcRequest r = req("kody", "KODY");
  r.stato = "E";
  EXPECT_FALSE(open_dbc(cx_, r));
  EXPECT_EQ(cx_.errors().count() - before, 3);
  EXPECT_TRUE(dialogs_->shown().empty());
  EXPECT_EQ(ends_, 0);
  EXPECT_TRUE(flag(cx_, "glob_err"));
}

TEST_F(OpenDbc, AgainOpensASecondHandle) {
  with_container();
  s().select(1);
  ASSERT_TRUE(open_dbc(cx_, req("cennik", "CN")));
  s().select(2);
  DbcRequest r = req("cennik", "CNZ");
  r.sel = "AGAIN";
  EXPECT_TRUE(open_dbc(cx_, r));
  EXPECT_EQ(s().area_of("CN"), 1);
  EXPECT_EQ(s().area_of("CNZ"), 2);
}

}  // namespace
}  // namespace qel::data
