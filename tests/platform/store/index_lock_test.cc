// A station that keeps a table's index lock (stuck, or slow): a change whose
// keys could not follow is not made at all. The REPLACE, DELETE or append
// fails with 108, the table file stays as it was, and once the lock is free
// every tag agrees with every record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/context.h"
#include "platform/store/cdx/page_file.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

class Worker : public testing::WorkerProcess {
 public:
  explicit Worker(const std::vector<std::string>& args) : WorkerProcess(QEL_STORE_WORKER, args) {}
};

std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class IndexLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cdx::PageFile::set_lock_wait_ms(50);
    cx.set_data_dir(dir.path());
    Session& s = attach_session(cx);
    ASSERT_TRUE(s.create("keyed", {{"A", 'N', 6, 0}, {"B", 'C', 8, 0}, {"N", 'N', 6, 0}, {"F", 'C', 4, 0}}, "K"));
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(s.append_blank());
      ASSERT_TRUE(s.replace("", {{"A", Value(i)}, {"B", Value("b" + std::to_string(i))}}));
    }
    ASSERT_TRUE(s.index_on(*s.cur(), "TA", "a"));
    ASSERT_TRUE(s.index_on(*s.cur(), "TB", "b", "n < 100"));
    s.close_all();
    UseOptions shared;
    shared.alias = "K";
    ASSERT_TRUE(s.use("keyed", shared));
  }
  void TearDown() override { cdx::PageFile::set_lock_wait_ms(30000); }

  Session& s() { return *cx.session; }
  WorkArea& k() { return *s().area("K"); }
  std::filesystem::path dbf() const { return dir.path() / "keyed.dbf"; }
  std::filesystem::path cdx() const { return dir.path() / "keyed.cdx"; }

  // Record `r`'s A as the file holds it, read by another station.
  double a_in_file(uint32_t r) {
    ErrorSink other;
    auto t = Table::open(dbf(), OpenMode::Shared, other);
    return t && t->read(r) ? t->get(0).number() : -1;
  }

  testkit::TempDir dir;
  Context cx;
};

TEST_F(IndexLockTest, AChangeWhoseKeysCannotFollowIsNotMade) {
  ASSERT_TRUE(s().go(2));
  ASSERT_TRUE(s().replace("K", {{"F", Value("x")}}));  // stamps the date before the snapshot
  const std::string before = bytes_of(dbf());
  {
    Worker holder({"lockat", cdx().string(), "0x7FFFFFFE", "1"});
    ASSERT_EQ(holder.line(), "locked");
    // A field outside every key and FOR clause needs no index lock.
    ASSERT_TRUE(s().replace("K", {{"F", Value("y")}}));
    const std::string after_free_change = bytes_of(dbf());
    EXPECT_NE(after_free_change, before);
    struct Case {
      const char* what;
      std::function<bool()> change;
    };
    const Case cases[] = {
        {"key", [&] { return s().go(2) && s().replace("K", {{"A", Value(99)}}); }},
        {"FOR clause", [&] { return s().go(3) && s().replace("K", {{"N", Value(500)}}); }},
        {"both keys", [&] {
           return s().go(1) && s().replace("K", {{"A", Value(42)}, {"B", Value("zz")}});
         }},
    };
    for (const Case& c : cases) {
      const int reported = cx.errors().count();
      EXPECT_FALSE(c.change()) << c.what;
      EXPECT_GT(cx.errors().count(), reported) << c.what;
      EXPECT_EQ(cx.errors().last().number, 108) << c.what;
      EXPECT_EQ(bytes_of(dbf()), after_free_change) << c.what;
    }
    EXPECT_EQ(a_in_file(2), 2);
    // What the handle shows is what the file holds.
    ASSERT_TRUE(s().go(2));
    EXPECT_EQ(s().field("K", "A")->number(), 2);
  }
  ASSERT_TRUE(k().indexes->verify());
  // Free again, the same change goes through with its keys.
  ASSERT_TRUE(s().go(2));
  ASSERT_TRUE(s().replace("K", {{"A", Value(99)}}));
  ASSERT_TRUE(s().set_order(k(), 1));
  EXPECT_TRUE(s().seek(k(), Value(99.0)));
  EXPECT_EQ(s().recno("K"), 2u);
  EXPECT_TRUE(k().indexes->verify());
}

// An append's record goes out with its keys or not at all: waiting for its
// REPLACE, written blank by a move, or kept back under our own file lock.
TEST_F(IndexLockTest, AnAppendWhoseKeysCannotFollowIsGivenUp) {
  struct Case {
    const char* what;
    bool flock;
    // After APPEND BLANK: what sends the record out; false when that fails
    // (a move itself goes on, the append it would write is what fails).
    std::function<bool()> out;
  };
  const Case cases[] = {
      {"REPLACE", false, [&] { return s().replace("K", {{"A", Value(50)}}); }},
      {"REPLACE of a free field", false, [&] { return s().replace("K", {{"F", Value("z")}}); }},
      {"a move", false, [&] { return !s().go(1) || s().recno("K") != 1; }},
      {"UNLOCK", false, [&] { return s().unlock("K"), s().reccount("K") == 4; }},
      {"REPLACE under FLOCK", true, [&] { return s().replace("K", {{"A", Value(51)}}); }},
      {"UNLOCK under FLOCK", true, [&] { return s().unlock("K"), s().reccount("K") == 4; }},
  };
  for (const Case& c : cases) {
    if (c.flock) {
      ASSERT_TRUE(s().flock("K"));
    }
    {
      Worker holder({"lockat", cdx().string(), "0x7FFFFFFE", "1"});
      ASSERT_EQ(holder.line(), "locked");
      const std::string before = bytes_of(dbf());
      ASSERT_TRUE(s().append_blank("K")) << c.what;
      const int reported = cx.errors().count();
      EXPECT_FALSE(c.out()) << c.what;
      EXPECT_GT(cx.errors().count(), reported) << c.what;
      EXPECT_EQ(cx.errors().last().number, 108) << c.what;
      s().unlock("K");
      EXPECT_EQ(s().reccount("K"), 3u) << c.what;
      EXPECT_EQ(bytes_of(dbf()), before) << c.what;
    }
    ASSERT_TRUE(k().indexes->verify()) << c.what;
    // The number given up is the next append's.
    ASSERT_TRUE(s().append_blank("K")) << c.what;
    EXPECT_EQ(s().recno("K"), 4u) << c.what;
    ASSERT_TRUE(s().replace("K", {{"A", Value(60)}, {"B", Value("new")}})) << c.what;
    s().unlock("K");
    EXPECT_EQ(a_in_file(4), 60) << c.what;
    ASSERT_TRUE(k().indexes->verify()) << c.what;
    // Back to three records for the next case.
    s().close_all();
    {
      UseOptions alone;
      alone.alias = "K";
      alone.mode = OpenMode::Exclusive;
      ASSERT_TRUE(s().use("keyed", alone));
      ASSERT_TRUE(s().go(4));
      ASSERT_TRUE(s().delete_record("K"));
      ASSERT_TRUE(s().pack("K"));
      s().close_all();
    }
    UseOptions shared;
    shared.alias = "K";
    ASSERT_TRUE(s().use("keyed", shared));
  }
}

}  // namespace
}  // namespace qel::store
