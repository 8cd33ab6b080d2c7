// REPLACE and DELETE over many records of a shared table with real
// processes: the whole table is locked once for the run and let go at its
// end, a station whose lock stands in the way waits and then fails before
// any record changes, and a station killed inside a run leaves every record
// whole and every tag right.
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "testkit/temp_dir.h"
#include "three_tag_table.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

class Worker : public testing::WorkerProcess {
 public:
  explicit Worker(const std::vector<std::string>& args) : WorkerProcess(QEL_STORE_WORKER, args) {}
};

class RunLockTest : public ::testing::Test {
 protected:
  static constexpr int kRecords = 20;
  RunLockTest() { cx.set_data_dir(dir.path()); }

  // shared.dbf: kRecords records, N = 0.
  std::string make_counters() {
    {
      auto t = Table::create(dir / "shared.dbf", {{"N", 'N', 10, 0}}, errors);
      EXPECT_TRUE(t);
      for (int i = 0; i < kRecords; ++i) {
        EXPECT_TRUE(t->append_blank());
        EXPECT_TRUE(t->replace(0, Value(0)));
      }
    }
    return (dir / "shared.dbf").string();
  }
  std::vector<double> counters(const std::string& p) {
    auto t = Table::open(p, OpenMode::Shared, errors);
    std::vector<double> v;
    for (uint32_t r = 1; t && r <= t->record_count(); ++r) {
      EXPECT_TRUE(t->read(r));
      v.push_back(t->deleted() ? -1 : t->get(0).number());
    }
    return v;
  }

  testkit::TempDir dir;
  ErrorSink errors;
  Context cx;
};

// No update of another station is lost, whether it changes one record under
// its own lock or runs over the whole table too.
TEST_F(RunLockTest, StationsRunningOverTheTableLoseNoUpdate) {
  struct Case {
    const char* other;
    double each;   // what every record holds at the end
    double extra;  // what the other station added on top, over all records
  } cases[] = {
      {"REPLACE ALL n WITH n + 1", 200, 0},
      {"GO MOD(I, 20) + 1; REPLACE n WITH n + 1", 100, 100},
      {"REPLACE n WITH n + 1 FOR RECNO() > 10", 100, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    const std::string p = make_counters();
    {
      Worker a({"run", dir.path().string(), "100", "USE shared", "REPLACE ALL n WITH n + 1"});
      Worker b({"run", dir.path().string(), "100", "USE shared", c.other});
      EXPECT_EQ(a.wait(), 0);
      EXPECT_EQ(b.wait(), 0);
    }
    const std::vector<double> v = counters(p);
    ASSERT_EQ(v.size(), static_cast<size_t>(kRecords));
    double sum = 0;
    for (double n : v) {
      EXPECT_GE(n, c.each);
      sum += n;
    }
    EXPECT_EQ(sum, c.each * kRecords + c.extra);
  }
}

// Another station's lock on one record: the run waits, then fails with 108
// and changes nothing (not the records before the locked one either). Once
// that lock is gone the run goes through.
TEST_F(RunLockTest, ARunWaitsForTheTableThenFailsWithoutChangingARecord) {
  const std::string p = make_counters();
  uint64_t rec5 = 0;
  {
    auto t = Table::open(p, OpenMode::Shared, errors);
    rec5 = 0x40000000 + t->header_length() + 4 * t->record_length();
  }
  {
    Worker holder({"lockat", p, std::to_string(rec5), "1"});
    ASSERT_EQ(holder.line(), "locked");
    for (const char* run : {"REPLACE ALL n WITH 7", "DELETE NEXT 10"}) {
      SCOPED_TRACE(run);
      Worker w({"run", dir.path().string(), "1", "USE shared", run});
      EXPECT_EQ(w.line().substr(0, 9), "fail 108 ");
      EXPECT_NE(w.wait(), 0);
      EXPECT_EQ(counters(p), std::vector<double>(kRecords, 0));
    }
  }
  {
    Worker w({"run", dir.path().string(), "1", "USE shared", "REPLACE ALL n WITH 7"});
    EXPECT_EQ(w.line(), "R 1");
    EXPECT_EQ(w.wait(), 0);
    EXPECT_EQ(counters(p), std::vector<double>(kRecords, 7));
  }
}

// Records with three tags set from one number by each run; a killed station
// leaves no record holding parts of two runs and no tag missing a record.
TEST_F(RunLockTest, KilledInsideARunLeavesEveryRecordWholeAndEveryTagRight) {
  testing::make_three_tag_table(cx, kRecords);
  if (HasFatalFailure()) return;
  std::mt19937 rng(20261227);
  for (int kill = 0; kill < 10; ++kill) {
    SCOPED_TRACE(kill);
    Worker w({"run", dir.path().string(), "1000000", "USE shared",
              "REPLACE ALL a WITH I * 100 + RECNO(), b WITH STR(a, 10), c WITH -a"});
    const int after = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int done = 0; done < after;) {
      std::string l = w.line();
      ASSERT_EQ(l.substr(0, 2), "R ") << l;
      done = std::stoi(l.substr(2));
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 400)(rng));
    w.kill_now();
    w.wait();
    testing::expect_whole_and_indexed(dir.path(), kRecords);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace qel::store
