// A record only read is served from the record cache without a copy; each
// change must start from that record, not from whatever was copied last.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class RecordView : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = Table::create(dir / "t.dbf", {{"NAZWA", 'C', 20, 0}, {"ILOSC", 'N', 10, 0}}, errors,
                           {});
    ASSERT_TRUE(t) << errors.last().message;
    for (int i = 1; i <= 300; ++i) {
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace({{0, Value("r" + std::to_string(i))}, {1, Value(double(i))}}));
    }
  }
  std::unique_ptr<Table> open(OpenMode mode) { return Table::open(dir / "t.dbf", mode, errors); }
  static std::string name(Table& t) {
    std::string s = t.get(0).text();
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  static std::string name_of(Table& t, uint32_t recno) {
    return t.read(recno) ? name(t) : "(not read)";
  }

  testkit::TempDir dir;
  ErrorSink errors;
};

TEST_F(RecordView, ChangesStartFromTheRecordRead) {
  for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
    SCOPED_TRACE(mode == OpenMode::Exclusive ? "exclusive" : "shared, table locked");
    auto t = open(mode);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->lock_file());  // shared: the cache is trusted while the lock is held
    const int base = mode == OpenMode::Exclusive ? 1000 : 2000;

    // A field set on the record read keeps every other field it holds.
    ASSERT_TRUE(t->read(5));
    ASSERT_TRUE(t->read(200));
    ASSERT_TRUE(t->replace({{1, Value(double(base))}}));
    EXPECT_EQ(name_of(*t, 200), "r200");
    EXPECT_EQ(t->get(1).number(), base);
    EXPECT_EQ(name_of(*t, 5), "r5");

    // A change given up leaves the record as it was read.
    ASSERT_TRUE(t->read(7));
    ASSERT_TRUE(t->read(150));
    ASSERT_TRUE(t->begin_change());
    ASSERT_TRUE(t->replace({{0, Value("x")}}));
    EXPECT_EQ(name(*t), "x");
    ASSERT_TRUE(t->end_change(false));
    EXPECT_EQ(name(*t), "r150");
    EXPECT_EQ(name_of(*t, 150), "r150");

    // Deleting marks the record read and nothing else.
    ASSERT_TRUE(t->read(8));
    ASSERT_TRUE(t->read(9));
    ASSERT_TRUE(t->set_deleted(true));
    EXPECT_TRUE(t->deleted());
    EXPECT_EQ(name(*t), "r9");
    ASSERT_TRUE(t->read(8));
    EXPECT_FALSE(t->deleted());
    ASSERT_TRUE(t->read(9));
    EXPECT_TRUE(t->deleted());
    ASSERT_TRUE(t->set_deleted(false));

    // The record read stays loaded when the lock goes and the cache with it.
    ASSERT_TRUE(t->read(42));
    t->unlock_all();
    EXPECT_EQ(name(*t), "r42");
    EXPECT_EQ(t->raw().substr(1, 3), "r42");
  }
  auto t = open(OpenMode::Shared);
  ASSERT_TRUE(t);
  EXPECT_EQ(name_of(*t, 200), "r200");
  EXPECT_EQ(t->get(1).number(), 2000);
  EXPECT_EQ(name_of(*t, 150), "r150");
  EXPECT_FALSE(t->deleted());
}

// A REPLACE whose last value does not fit sets none of its fields, whether
// it is the whole change or one step of a longer one, and the file keeps
// what the record held.
TEST_F(RecordView, AValueThatDoesNotFitLeavesEveryFieldOfTheCall) {
  const double too_big = 1e12;  // wider than ILOSC's ten places
  for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
    SCOPED_TRACE(mode == OpenMode::Exclusive ? "exclusive" : "shared");
    auto t = open(mode);
    ASSERT_TRUE(t);
    const int before = errors.count();

    ASSERT_TRUE(t->read(10));
    EXPECT_FALSE(t->replace({{0, Value("zmiana")}, {1, Value(too_big)}}));
    EXPECT_GT(errors.count(), before);
    EXPECT_EQ(name(*t), "r10");
    EXPECT_EQ(t->get(1).number(), 10);
    EXPECT_EQ(name_of(*t, 11), "r11");
    EXPECT_EQ(name_of(*t, 10), "r10");

    // In a change of several steps the step before stays, the failed one goes.
    ASSERT_TRUE(t->begin_change());
    ASSERT_TRUE(t->replace({{1, Value(77.0)}}));
    EXPECT_FALSE(t->replace({{0, Value("zmiana")}, {1, Value(too_big)}}));
    EXPECT_EQ(name(*t), "r10");
    EXPECT_EQ(t->get(1).number(), 77);
    ASSERT_TRUE(t->end_change(true));
    ASSERT_TRUE(t->read(11));
    EXPECT_EQ(name_of(*t, 10), "r10");
    EXPECT_EQ(t->get(1).number(), 77);

    // And the next REPLACE of the record starts from it.
    ASSERT_TRUE(t->replace({{0, Value("po")}}));
    EXPECT_EQ(name_of(*t, 10), "po");
    EXPECT_EQ(t->get(1).number(), 77);
    ASSERT_TRUE(t->replace({{0, Value("r10")}, {1, Value(10.0)}}));
  }
}

}  // namespace
}  // namespace qel::store
