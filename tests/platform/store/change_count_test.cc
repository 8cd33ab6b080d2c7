// A table's change count: every change through any handle of the process
// moves it, reads leave it, and another station's append moves it once the
// count read from the file shows it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class ChangeCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = Table::create(dir / "t.dbf", {{"KOD", 'N', 3, 0}, {"OPIS", 'M', 4, 0}}, errors);
    ASSERT_TRUE(t);
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(t->append_blank() && t->replace({{0, Value(i)}, {1, Value("o")}}));
  }
  std::unique_ptr<Table> open() { return Table::open(dir / "t.dbf", OpenMode::Shared, errors); }

  testkit::TempDir dir;
  ErrorSink errors;
};

TEST_F(ChangeCountTest, EveryChangeMovesItAndReadsDoNot) {
  auto a = open(), b = open();  // b: another handle of this process
  ASSERT_TRUE(a && b);
  struct Case {
    const char* what;
    std::function<bool()> step;
    bool moves;
    uint32_t first = UINT32_MAX;  // the first record it changed
  };
  const Case cases[] = {
      {"read", [&] { return a->read(2) && !a->get(0).is_null(); }, false},
      {"refresh", [&] { return a->refresh() == 3; }, false},
      {"replace", [&] { return a->read(2) && a->replace(0, Value(20)); }, true, 2},
      {"memo replaced", [&] { return a->replace(1, Value("inny")); }, true, 2},
      {"delete", [&] { return a->set_deleted(true); }, true, 2},
      {"recall", [&] { return a->set_deleted(false); }, true, 2},
      {"append", [&] { return a->append_blank() && a->replace(0, Value(4)); }, true, 4},
      {"unlock", [&] { return a->unlock_all(), true; }, false},
      {"other handle's replace", [&] { return b->read(1) && b->replace(0, Value(10)); }, true, 1},
      {"other handle's append", [&] { return b->append_blank() && (b->unlock_all(), true); }, true,
       5},
      {"lock and unlock", [&] { return a->lock_file() && (a->unlock_all(), true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = a->change_count();
    ASSERT_TRUE(c.step());
    if (c.moves)
      EXPECT_NE(a->change_count(), before);
    else
      EXPECT_EQ(a->change_count(), before);
    EXPECT_EQ(a->change_count(), b->change_count());
    EXPECT_EQ(a->first_changed_since(before), c.first);
    EXPECT_EQ(b->first_changed_since(before), c.first);
  }
  // Too many changes since, or a ZAP: not known, as if the first record.
  const uint64_t long_ago = a->change_count();
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(a->read(3) && a->replace(0, Value(i)));
  EXPECT_EQ(a->first_changed_since(long_ago), 1u);
  const uint64_t recent = a->change_count();
  ASSERT_TRUE(a->read(3) && a->replace(0, Value(99)));
  EXPECT_EQ(a->first_changed_since(recent), 3u);
}

TEST_F(ChangeCountTest, AnotherStationsAppendMovesItAndATableOpenedAgainNeverRepeatsANumber) {
  auto a = open();
  ASSERT_TRUE(a);
  const uint64_t before = a->change_count();
  const pid_t pid = fork();
  if (pid == 0) {
    ErrorSink e;
    auto t = Table::open(dir / "t.dbf", OpenMode::Shared, e);
    _exit(t && t->append_blank() && t->replace(0, Value(9)) ? 0 : 1);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  const uint64_t seen = a->change_count();
  EXPECT_NE(seen, before);
  EXPECT_EQ(a->record_count(), 4u);
  EXPECT_EQ(a->change_count(), seen);
  // Closed and opened again, then changed: a number shown before never returns.
  a.reset();
  auto again = open();
  ASSERT_TRUE(again && again->read(1) && again->replace(0, Value(5)));
  EXPECT_NE(again->change_count(), seen);
  EXPECT_NE(again->change_count(), before);
}

}  // namespace
}  // namespace qel::store
