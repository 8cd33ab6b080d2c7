// A shared handle that has a mapping of its table reads records and the
// count through it: it sees what another handle wrote with its own system
// calls at once, the record read again under a lock just taken included,
// and a file cut short under it is reported, not read as zeros.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class SharedMappedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "t.dbf";
    auto t = Table::create(path, {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 12, 0}}, errors);
    ASSERT_TRUE(t);
    for (int r = 1; r <= 3; ++r) {
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace({{0, Value(r)}, {1, Value("pierwszy")}}));
    }
    t.reset();
    a = Table::open(path, OpenMode::Shared, errors);
    b = Table::open(path, OpenMode::Shared, errors);
    ASSERT_TRUE(a && b);
    // A held read maps the file for `a`.
    a->hold_reads(true);
    ASSERT_TRUE(a->read(1));
    a->hold_reads(false);
  }
  // `b` changes record r's name, written with its own system call.
  void b_names(uint32_t r, const char* name) {
    ASSERT_TRUE(b->read(r));
    ASSERT_TRUE(b->replace(1, Value(name)));
    b->unlock_all();
  }

  testkit::TempDir dir;
  ErrorSink errors;
  std::filesystem::path path;
  std::unique_ptr<Table> a, b;
};

TEST_F(SharedMappedRead, ReadsTheCountAndRecordsAnotherHandleWrote) {
  // Read first, then changed elsewhere, then locked: the lock reads it again.
  ASSERT_TRUE(a->read(2));
  b_names(2, "drugi");
  EXPECT_EQ(a->get(1).text(), "pierwszy    ");
  ASSERT_TRUE(a->lock_record(2));
  EXPECT_EQ(a->get(1).text(), "drugi       ");
  ASSERT_TRUE(a->replace(0, Value(20)));  // from what the file holds now
  a->unlock_all();
  ASSERT_TRUE(b->read(2));
  EXPECT_EQ(b->get(0).number(), 20);
  EXPECT_EQ(b->get(1).text(), "drugi       ");
  // A plain read sees the other handle's change; the count its append.
  b_names(3, "trzeci");
  ASSERT_TRUE(a->read(3));
  EXPECT_EQ(a->get(1).text(), "trzeci      ");
  ASSERT_TRUE(b->append_blank());
  ASSERT_TRUE(b->replace(0, Value(4)));
  b->unlock_all();
  EXPECT_EQ(a->refresh(), 4u);
  ASSERT_TRUE(a->read(4));
  EXPECT_EQ(a->get(0).number(), 4);
}

TEST_F(SharedMappedRead, AFileCutShortUnderTheMappingIsReportedNotReadAsZeros) {
  ASSERT_TRUE(a->read(3));
  // A program that ignores the locks cuts the last record off.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 14);
  const int before = errors.count();
  EXPECT_FALSE(a->read(3));
  EXPECT_GT(errors.count(), before);
  ASSERT_TRUE(a->read(1));
  EXPECT_EQ(a->get(0).number(), 1);
}

// An empty table looked in at every screenful reads its count through a
// mapping of the header after a few reads: another handle's append shows at
// the next look all the same, and a header cut short under it is read with
// a call, not as zeros or a crash.
TEST(SharedMappedCount, AnEmptyTableLookedInAgainAndAgainSeesAnAppendAndACut) {
  testkit::TempDir dir;
  ErrorSink errors;
  const auto path = dir.path() / "e.dbf";
  ASSERT_TRUE(Table::create(path, {{"KOD", 'N', 6, 0}}, errors));
  auto a = Table::open(path, OpenMode::Shared, errors);
  auto b = Table::open(path, OpenMode::Shared, errors);
  ASSERT_TRUE(a && b);
  for (int look = 0; look < 10; ++look) {
    a->hold_reads(true);
    EXPECT_EQ(a->refresh(), 0u) << look;
    a->hold_reads(false);
  }
  for (uint32_t n = 1; n <= 2; ++n) {
    ASSERT_TRUE(b->append_blank());
    ASSERT_TRUE(b->replace(0, Value(static_cast<int>(n))));
    b->unlock_all();
    a->hold_reads(true);
    EXPECT_EQ(a->refresh(), n);
    ASSERT_TRUE(a->read(n));
    EXPECT_EQ(a->get(0).number(), n);
    a->hold_reads(false);
  }
  b.reset();
  std::filesystem::resize_file(path, 6);  // the count's bytes gone
  const int before = errors.count();
  a->refresh();
  EXPECT_FALSE(a->read(2));
  EXPECT_GT(errors.count(), before);
}

}  // namespace
}  // namespace qel::store
