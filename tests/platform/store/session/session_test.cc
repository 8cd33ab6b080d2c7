#include "platform/store/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

UseOptions in_area(int area, std::string alias = {}, bool again = false) {
  UseOptions o;
  o.area = area;
  o.alias = std::move(alias);
  o.again = again;
  return o;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    session = &attach_session(cx);
    Structure s = {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 20, 0}, {"DATA", 'D', 8, 0}};
    ASSERT_TRUE(Table::create(dir / "towary.dbf", s, cx.errors()));
    ASSERT_TRUE(session->use("towary"));
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(session->append_blank());
      ASSERT_TRUE(session->replace(
          {}, {{"kod", Value(i)}, {"nazwa", Value("Towar " + std::to_string(i))}}));
    }
    session->unlock();
  }
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* session = nullptr;
};

TEST_F(SessionTest, WalksAndHidesDeletedRecords) {
  ASSERT_TRUE(session->go(2));
  ASSERT_TRUE(session->delete_record());
  session->go_top();
  std::vector<double> seen;
  while (!session->eof()) {
    seen.push_back(session->field({}, "KOD")->number());
    session->skip();
  }
  EXPECT_EQ(seen, (std::vector<double>{1, 3, 4, 5}));
  EXPECT_EQ(session->recno(), 6u);     // EOF sits on count + 1
  EXPECT_EQ(session->reccount(), 5u);  // deleted records still counted
  EXPECT_EQ(session->field({}, "NAZWA")->text(), std::string(20, ' '));
  session->deleted_hidden = false;
  session->go(2);
  EXPECT_TRUE(session->deleted());
}

TEST_F(SessionTest, BeginningAndEndOfFile) {
  session->go_top();
  ASSERT_TRUE(session->skip(-1));
  EXPECT_TRUE(session->bof());
  EXPECT_EQ(session->recno(), 1u);
  EXPECT_FALSE(session->skip(-1));  // before BOF is an error
  EXPECT_EQ(cx.errors().last().number, err::kBeginningOfFile);
  session->go_bottom();
  session->skip();
  EXPECT_TRUE(session->eof());
  EXPECT_FALSE(session->skip());
  EXPECT_EQ(cx.errors().last().number, err::kEndOfFile);
  ASSERT_TRUE(session->skip(-2));
  EXPECT_EQ(session->recno(), 4u);
  EXPECT_FALSE(session->go(9));
  EXPECT_EQ(cx.errors().last().number, err::kRecordOutOfRange);
}

TEST_F(SessionTest, FilterLimitsTheWalk) {
  WorkArea* wa = session->cur();
  session->set_filter(
      *wa, [&] { return static_cast<int>(session->field({}, "KOD")->number()) % 2 == 0; },
      "MOD(kod,2)=0");
  session->go_top();
  EXPECT_EQ(session->recno(), 2u);
  session->skip();
  EXPECT_EQ(session->recno(), 4u);
  session->skip();
  EXPECT_TRUE(session->eof());
}

TEST_F(SessionTest, AliasesAndAreas) {
  EXPECT_EQ(session->area_of("towary"), 1);
  // The same file again needs AGAIN; another alias for it then works.
  EXPECT_FALSE(session->use("TOWARY", in_area(-1, "T2")));
  EXPECT_EQ(cx.errors().last().number, err::kFileInUse);
  ASSERT_TRUE(session->use("TOWARY", in_area(-1, "T2", true)));
  EXPECT_EQ(session->current(), 2);
  EXPECT_EQ(session->reccount("T2"), 5u);
  // An alias open elsewhere clashes.
  Structure s = {{"X", 'C', 1, 0}};
  ASSERT_TRUE(Table::create(dir / "inna.dbf", s, cx.errors()));
  EXPECT_FALSE(session->use("inna", in_area(-1, "TOWARY")));
  EXPECT_EQ(cx.errors().last().number, err::kAliasInUse);
  EXPECT_FALSE(session->select("NIEMA"));
  EXPECT_EQ(cx.errors().last().number, err::kAliasNotFound);
  session->close_all();
  EXPECT_TRUE(session->used_areas().empty());
}

// Names found once are remembered: an alias that moves to another area, a
// name reused by another table and a field of a table opened in its place
// must all be found where they are now.
TEST_F(SessionTest, AliasesAndFieldsFollowTablesThatMove) {
  Structure other = {{"NAZWA", 'C', 5, 0}, {"KOD", 'C', 3, 0}};
  ASSERT_TRUE(Table::create(dir / "inna.dbf", other, cx.errors()));
  // Asked for while not open, twice: still found once it is.
  EXPECT_EQ(session->area_of("INNA"), 0);
  EXPECT_EQ(session->area_of("inna"), 0);
  ASSERT_TRUE(session->use("inna", in_area(3)));
  struct Step {
    const char* alias;
    int area;
    int kod;  // where KOD is in the table under the alias
  };
  auto check = [&](std::initializer_list<Step> steps) {
    for (const Step& st : steps) {
      SCOPED_TRACE(st.alias);
      EXPECT_EQ(session->area_of(st.alias), st.area);
      if (st.area == 0) continue;
      EXPECT_EQ(session->area(st.alias)->table->field_index("kod"), st.kod);
      EXPECT_EQ(session->area(st.alias)->table->field_index("NAZWA"), st.kod == 0 ? 1 : 0);
    }
  };
  check({{"towary", 1, 0}, {"INNA", 3, 1}, {"Towary", 1, 0}});
  session->close(1);
  session->close(3);
  // Each alias now names the other's area, and the other's table.
  ASSERT_TRUE(session->use("inna", in_area(1, "TOWARY")));
  ASSERT_TRUE(session->use("towary", in_area(3, "INNA")));
  check({{"towary", 1, 1}, {"inna", 3, 0}, {"TOWARY", 1, 1}});
  session->close(3);
  check({{"inna", 0, -1}, {"towary", 1, 1}});
  EXPECT_EQ(session->area(1)->table->field_index("brak"), -1);
  // By number likewise: numbers that share a remembered place, one closed.
  ASSERT_TRUE(session->use("towary", in_area(17, "T17")));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(session->area(1)->alias, "TOWARY");
    EXPECT_EQ(session->area(17)->alias, "T17");
    EXPECT_EQ(session->area(3), nullptr);
  }
  session->close(17);
  EXPECT_EQ(session->area(17), nullptr);
  EXPECT_EQ(session->area_of("t17"), 0);
  ASSERT_TRUE(session->use("towary", in_area(17, "T17")));
  EXPECT_EQ(session->area("t17")->number, 17);
}

TEST_F(SessionTest, CursorVanishesWhenClosed) {
  ASSERT_TRUE(session->create_cursor("TMP", {{"A", 'N', 5, 0}}));
  std::filesystem::path p = session->cur()->table->path();
  EXPECT_TRUE(std::filesystem::exists(p));
  session->close(session->current());
  EXPECT_FALSE(std::filesystem::exists(p));
}

TEST_F(SessionTest, FindsTablesRegardlessOfCase) {
  std::filesystem::create_directory(dir / "MAG_01");
  Structure s = {{"X", 'C', 1, 0}};
  ASSERT_TRUE(Table::create(dir / "MAG_01" / "OBROTY.DBF", s, cx.errors()));
  ASSERT_TRUE(session->use("mag_01\\obroty", in_area(-1)));
  EXPECT_EQ(session->cur()->alias, "OBROTY");
}

// Another handle is another station. The function forms fail at once and
// quietly; the waiting forms get the lock once it is let go, or report the
// lock error once when their bound passes.
TEST_F(SessionTest, LockFunctionsAreQuietAndTheWaitingFormsWait) {
  auto other = Table::open(dir / "towary.dbf", OpenMode::Shared, cx.errors());
  ASSERT_TRUE(other && other->lock_record(2));
  ASSERT_TRUE(session->go(2));
  EXPECT_FALSE(session->rlock());
  EXPECT_FALSE(session->flock());
  EXPECT_EQ(cx.errors().count(), 0);

  EXPECT_FALSE(session->rlock_wait({}, 20));
  EXPECT_EQ(cx.errors().count(), 1);
  EXPECT_EQ(cx.errors().last().number, 109);
  EXPECT_FALSE(session->flock_wait({}, 20));
  EXPECT_EQ(cx.errors().count(), 2);
  EXPECT_EQ(cx.errors().last().number, 108);

  std::thread lets_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    other->unlock_all();
  });
  EXPECT_TRUE(session->rlock_wait());
  lets_go.join();
  EXPECT_TRUE(session->flock_wait());
  EXPECT_EQ(cx.errors().count(), 2);
}

// A command's change: the record read again under the lock it takes, then
// written to the file (so seen by other stations) in one write at its end.
TEST_F(SessionTest, AChangeStartsFromTheFileAndReachesItOnceAtItsEnd) {
  auto other = Table::open(dir / "towary.dbf", OpenMode::Shared, cx.errors());
  WorkArea& wa = *session->cur();
  ASSERT_TRUE(session->go(2));
  ASSERT_TRUE(other->read(2) && other->replace(0, Value(77)));
  ASSERT_TRUE(session->begin_change(wa));
  EXPECT_EQ(session->field({}, "KOD")->number(), 77);
  EXPECT_FALSE(other->lock_record(2));  // the command holds it
  ASSERT_TRUE(wa.table->replace(0, Value(20)));
  ASSERT_TRUE(wa.table->replace(1, Value("Zmieniony")));
  EXPECT_EQ(session->field({}, "KOD")->number(), 20);
  ASSERT_TRUE(other->read(2));
  EXPECT_EQ(other->get(0).number(), 77);  // nothing written yet
  ASSERT_TRUE(session->end_change(wa, true));
  ASSERT_TRUE(other->read(2));
  EXPECT_EQ(other->get(0).number(), 20);
  EXPECT_EQ(other->get(1).text().substr(0, 9), "Zmieniony");
  ASSERT_TRUE(other->lock_record(2));  // let go
  other->unlock_all();

  ASSERT_TRUE(session->begin_change(wa));
  ASSERT_TRUE(wa.table->replace(0, Value(30)));
  ASSERT_TRUE(session->end_change(wa, false));
  EXPECT_EQ(session->field({}, "KOD")->number(), 20);
  ASSERT_TRUE(other->read(2));
  EXPECT_EQ(other->get(0).number(), 20);
  EXPECT_EQ(cx.errors().count(), 0);
}

// The lock REPLACE takes by itself waits for another station like
// rlock_wait: the change is made once the lock is let go, or 109 is
// reported once when the bound passes.
TEST_F(SessionTest, CommandsWaitForTheirOwnLock) {
  auto other = Table::open(dir / "towary.dbf", OpenMode::Shared, cx.errors());
  ASSERT_TRUE(other->lock_record(2));
  ASSERT_TRUE(session->go(2));
  session->lock_wait_ms = 20;
  EXPECT_FALSE(session->replace({}, {{"kod", Value(5)}}));
  EXPECT_FALSE(session->delete_record());
  EXPECT_EQ(cx.errors().count(), 2);
  EXPECT_EQ(cx.errors().last().number, 109);
  session->lock_wait_ms = Session::kLockWaitMs;
  std::thread lets_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    other->unlock_all();
  });
  EXPECT_TRUE(session->replace({}, {{"kod", Value(50)}}));
  lets_go.join();
  EXPECT_TRUE(other->lock_record(2));  // REPLACE let go of the lock it took
  ASSERT_TRUE(other->read(2));
  EXPECT_EQ(other->get(0).number(), 50);
  EXPECT_EQ(cx.errors().count(), 2);
}

}  // namespace
}  // namespace qel::store
