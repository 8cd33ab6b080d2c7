// While a handle writes alone it reads records through a mapping of the file:
// another process's change is seen once it lets go of its lock and we take
// ours, records appended past the mapped end are read right, PACK and ZAP
// leave no stale record behind, and only file systems that show every
// process's writes in a mapping are read that way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/dbf_table.h"
#include "platform/store/os/os_file.h"
#include "platform/store/store_errors.h"
#include "testkit/temp_dir.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

class RecordMap : public ::testing::Test {
 protected:
  // Wide records, so that a few thousand appends outgrow any mapping made first.
  static Structure wide() {
    Structure s = {{"N", 'N', 8, 0}};
    for (int i = 0; i < 8; ++i) s.push_back({"T" + std::to_string(i), 'C', 250, 0});
    return s;
  }
  void SetUp() override {
    auto t = Table::create(path(), wide(), errors, {});
    ASSERT_TRUE(t) << errors.last().message;
    for (int i = 1; i <= 300; ++i) ASSERT_TRUE(append(*t, i));
    OsFile f;
    ASSERT_EQ(f.open(path(), OsFile::Access::Read), OsFile::OpenResult::Ok);
    coherent = f.maps_coherently();
  }
  std::filesystem::path path() const { return dir / "t.dbf"; }
  std::unique_ptr<Table> open(OpenMode mode) { return Table::open(path(), mode, errors); }
  static bool append(Table& t, int n) {
    return t.append_blank() && t.replace({{0, Value(double(n))}, {8, Value(text_of(n))}});
  }
  static std::string text_of(int n) { return "r" + std::to_string(n); }
  static bool mapped(Table& t) { return dynamic_cast<DbfTable&>(t).reads_mapped(); }
  // Each of records 1..n read in the order given by `step`, holding what was written.
  static int wrong_records(Table& t, uint32_t n, uint32_t step = 1) {
    int wrong = 0;
    for (uint32_t i = 0, r = 1; i < n; ++i, r = (r - 1 + step) % n + 1) {
      std::string s = t.read(r) ? t.get(8).text() : "";
      if (s.erase(s.find_last_not_of(' ') + 1) != text_of(static_cast<int>(r)) ||
          t.get(0).number() != r)
        ++wrong;
    }
    return wrong;
  }

  // Every run the table gives from record 1 on holds what a read of each
  // of its records gives (a failure is reported here); the runs' count.
  static uint32_t runs_as_read(Table& t) {
    const size_t len = t.record_length();
    uint32_t runs = 0;
    for (uint32_t r = 1; r <= t.record_count();) {
      uint32_t n = 0;
      const char* p = t.in_memory_run(r, n);
      if (!p) {
        ++r;  // read instead
        continue;
      }
      ++runs;
      const std::string seen(p, n * len);
      for (uint32_t i = 0; i < n; ++i) {
        EXPECT_TRUE(t.read(r + i));
        if (seen.compare(i * len, len, t.raw()) != 0) {
          ADD_FAILURE() << "record " << r + i << " differs in its run";
          return runs;
        }
      }
      r += n;
    }
    return runs;
  }

  testkit::TempDir dir;
  ErrorSink errors;
  bool coherent = false;
};

TEST_F(RecordMap, AnotherProcessesChangeIsSeenOnceWeLock) {
  auto t = open(OpenMode::Shared);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->lock_file());
  EXPECT_EQ(wrong_records(*t, 300, 7), 0);
  EXPECT_EQ(mapped(*t), coherent);
  t->unlock_all();
  EXPECT_FALSE(mapped(*t));

  // Another station changes two records and appends one under its own lock.
  testing::WorkerProcess w(QEL_STORE_WORKER,
                           {"run", dir.path().string(), "1", "USE t SHARED",
                            "= FLOCK(); GO 5; REPLACE t7 WITH 'inny'; GO 299;"
                            " REPLACE t7 WITH 'też'; APPEND BLANK; REPLACE n WITH 301; UNLOCK"});
  EXPECT_EQ(w.line(), "R 1");
  EXPECT_EQ(w.wait(), 0);

  ASSERT_TRUE(t->lock_file());
  ASSERT_TRUE(t->read(5));
  EXPECT_EQ(t->get(8).text().substr(0, 4), "inny");
  ASSERT_TRUE(t->read(299));
  EXPECT_EQ(t->get(8).text().substr(0, 4), "też");
  ASSERT_TRUE(t->read(301));
  EXPECT_EQ(t->get(0).number(), 301);
  EXPECT_EQ(t->get(1).text().substr(0, 4), "    ");
  EXPECT_EQ(mapped(*t), coherent);
  EXPECT_EQ(wrong_records(*t, 298, 13), 1);  // record 5
}

TEST_F(RecordMap, AppendsPastTheMappedEndAreRead) {
  for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
    SCOPED_TRACE(mode == OpenMode::Exclusive ? "exclusive" : "shared, table locked");
    if (!std::filesystem::exists(path())) SetUp();
    auto t = open(mode);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->lock_file());
    ASSERT_TRUE(t->read(1));
    // Each new record read back at once, and an old one between.
    int wrong = 0;
    for (int i = 301; i <= 6000; ++i) {
      ASSERT_TRUE(append(*t, i));
      std::string s = t->read(static_cast<uint32_t>(i)) ? t->get(8).text() : "";
      if (s.erase(s.find_last_not_of(' ') + 1) != text_of(i)) ++wrong;
      if (!t->read(static_cast<uint32_t>(i / 2)) || t->get(0).number() != i / 2) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrong_records(*t, 6000, 389), 0);
    EXPECT_EQ(mapped(*t), coherent);
    t.reset();
    t = open(OpenMode::Shared);
    EXPECT_EQ(wrong_records(*t, 6000), 0);  // the file itself, read without trust
    t.reset();
    std::filesystem::remove(path());
  }
}

TEST_F(RecordMap, PackAndZapWhileMapped) {
  auto t = open(OpenMode::Exclusive);
  ASSERT_TRUE(t);
  EXPECT_EQ(wrong_records(*t, 300), 0);
  for (uint32_t r = 1; r <= 300; ++r)
    ASSERT_TRUE(t->read(r) && (r % 3 != 0 || t->set_deleted(true)));
  ASSERT_TRUE(t->pack());
  ASSERT_EQ(t->record_count(), 200u);
  int wrong = 0;
  for (uint32_t r = 1; r <= 200; ++r) {
    const int was = static_cast<int>(r + (r - 1) / 2);  // the kept records, in order
    if (!t->read(r) || t->get(0).number() != was || t->deleted()) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(t->read(201));
  EXPECT_EQ(mapped(*t), coherent);

  ASSERT_TRUE(t->zap());
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_FALSE(t->read(1));
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(append(*t, i));
  EXPECT_EQ(wrong_records(*t, 20, 3), 0);
  EXPECT_FALSE(t->read(21));
}

// A pass over the records by runs serves each as a read would, a run ending
// short of what this handle has not written out yet: exclusive with its
// appends kept back, shared without a lock, and shared in a slice whose
// changes wait to go out together.
TEST_F(RecordMap, RunsServeEachRecordAsAReadWould) {
  if (!coherent) GTEST_SKIP() << "this file system is not read through a mapping";
  struct Case {
    const char* what;
    OpenMode mode;
    bool slice;
  };
  for (const Case& c : {Case{"exclusive", OpenMode::Exclusive, false},
                        Case{"shared, unlocked", OpenMode::Shared, false},
                        Case{"shared, in a slice", OpenMode::Shared, true}}) {
    SCOPED_TRACE(c.what);
    auto t = open(c.mode);
    ASSERT_TRUE(t);
    if (c.slice) {
      ASSERT_TRUE(t->lock_file());
      t->hold_reads(true);
    }
    for (uint32_t r : {40u, 41u, 150u})
      ASSERT_TRUE(t->read(r) && t->replace({{1, Value(std::string(c.what))}}));
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(append(*t, 300 + i));
    const uint32_t runs = runs_as_read(*t);
    EXPECT_GT(runs, 0u);
    EXPECT_LT(runs, t->record_count() / 4);  // runs of many records, not one each
    if (c.slice) t->hold_reads(false);
    t->unlock_all();
  }
}

// A table bigger than the mapping keeps is passed over through its mapping,
// its pages let go behind the pass: a run still holds what a read would,
// also after a write of ours into records an earlier run gave.
TEST_F(RecordMap, RunsOfABigTableServeEachRecordAsAReadWould) {
  auto t = open(OpenMode::Exclusive);
  ASSERT_TRUE(t);
  const size_t len = t->record_length();
  const auto big = static_cast<uint32_t>((size_t{40} << 20) / len);
  for (uint32_t i = 301; i <= big; ++i) ASSERT_TRUE(append(*t, static_cast<int>(i)));
  uint32_t n = 0;
  const char* p = t->in_memory_run(100, n);
  ASSERT_TRUE(p);
  ASSERT_GT(n, 20u);
  const std::string before(p + 3 * len, len);
  ASSERT_TRUE(t->read(103));
  EXPECT_EQ(before, std::string(t->raw()));
  ASSERT_TRUE(t->read(110) && t->replace({{1, Value(std::string("changed"))}}));
  ASSERT_TRUE(t->read(5));
  p = t->in_memory_run(101, n);
  ASSERT_TRUE(p && n > 9);
  const std::string seen(p + 9 * len, len);
  ASSERT_TRUE(t->read(110));
  EXPECT_EQ(seen, std::string(t->raw()));
  EXPECT_EQ(t->get(1).text().substr(0, 7), "changed");
  EXPECT_LT(runs_as_read(*t), t->record_count() / 4);
  EXPECT_EQ(wrong_records(*t, 300), 0);
}

// A walk of a shared table bigger than the mapping keeps sees another
// station's change at its next run: read unlocked, and under a file lock
// taken again after the other station let go of its own.
TEST_F(RecordMap, RunsOfABigSharedTableShowAnotherStationsChange) {
  {
    auto t = open(OpenMode::Exclusive);
    ASSERT_TRUE(t);
    const auto big = static_cast<uint32_t>((size_t{40} << 20) / t->record_length());
    for (uint32_t i = 301; i <= big; ++i) ASSERT_TRUE(append(*t, static_cast<int>(i)));
  }
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "under a file lock" : "unlocked");
    const std::string text = locked ? "obcy" : "inny";
    auto t = open(OpenMode::Shared);
    ASSERT_TRUE(t);
    const size_t len = t->record_length();
    // Record 105 as a run from record 100 gives it (or a read, not mapped).
    auto seen = [&] {
      if (locked && !t->lock_file()) return std::string("no lock");
      uint32_t n = 0;
      (void)t->in_memory(100);  // the mapping made, as a walk's first step has it
      const char* p = t->in_memory_run(100, n);
      std::string rec = p && n > 5 ? std::string(p + 5 * len, len)
                                   : t->read(105) ? std::string(t->raw()) : "";
      if (locked) t->unlock_all();
      return rec;
    };
    EXPECT_EQ(seen().find(text), std::string::npos);
    testing::WorkerProcess w(QEL_STORE_WORKER,
                             {"run", dir.path().string(), "1", "USE t SHARED",
                              "= FLOCK(); GO 105; REPLACE t7 WITH '" + text + "'; UNLOCK"});
    EXPECT_EQ(w.line(), "R 1");
    EXPECT_EQ(w.wait(), 0);
    const std::string now = seen();
    EXPECT_NE(now.find(text), std::string::npos);
    ASSERT_TRUE(t->read(105));
    EXPECT_EQ(now, std::string(t->raw()));
  }
}

// Another program, heedless of our lock, cuts the file short under the mapping.
TEST_F(RecordMap, AFileCutShortIsReportedNotFatal) {
  auto t = open(OpenMode::Exclusive);
  ASSERT_TRUE(t);
  EXPECT_EQ(wrong_records(*t, 300), 0);
  std::filesystem::resize_file(path(), t->header_length() + 100 * t->record_length());
  EXPECT_EQ(t->in_memory(250), nullptr);
  EXPECT_FALSE(t->read(250));
  EXPECT_EQ(errors.last().number, err::kTableDamaged);
  ASSERT_TRUE(t->read(50));
  EXPECT_EQ(t->get(0).number(), 50);
  EXPECT_EQ(wrong_records(*t, 100, 7), 0);
}

// How many of the `pages` pages from `m` are in the process's page tables
// (-1 when the kernel does not say): those need no fault when touched.
long present_pages(const char* m, size_t pages, size_t page) {
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<uint64_t> entries(pages);
  const auto at = static_cast<off_t>(reinterpret_cast<uintptr_t>(m) / page * 8);
  const ssize_t got = ::pread(fd, entries.data(), pages * 8, at);
  ::close(fd);
  if (got != static_cast<ssize_t>(pages * 8)) return -1;
  long n = 0;
  for (uint64_t e : entries) n += static_cast<long>(e >> 63);
  return n;
}

// A mapping made again larger keeps what it had: the pages touched before
// need no new fault, and what the file gained since is seen as well.
TEST(RecordMapGrowth, KeepsThePagesTouched) {
  testkit::TempDir dir;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t pages = 2048;
  std::string block(page * pages, '.');
  for (size_t i = 0; i < pages; ++i) block[i * page] = static_cast<char>('a' + i % 26);
  for (bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    OsFile f;
    ASSERT_TRUE(f.create(dir / "m.bin", true));
    ASSERT_TRUE(f.write_at(0, block.data(), block.size()));
    const char* m = f.map(block.size() + page, writable);
    ASSERT_TRUE(m);
    long sum = 0;
    for (size_t i = 0; i < pages; ++i) sum += m[i * page];
    ASSERT_TRUE(f.write_at(block.size(), "z", 1));
    EXPECT_EQ(m[block.size()], 'z');
    ASSERT_TRUE(f.write_at(2 * block.size(), "y", 1));
    m = f.map(2 * block.size() + page, writable);
    ASSERT_TRUE(m);
    // A new mapping would start with none of them.
    const long present = present_pages(m, pages, page);
    if (present >= 0) {
      EXPECT_EQ(present, static_cast<long>(pages));
    }
    size_t wrong = 0;
    for (size_t i = 0; i < pages; ++i) wrong += m[i * page] != block[i * page];
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(m[2 * block.size()], 'y');
    if (writable) {
      char* w = f.map(2 * block.size() + page, true);
      w[7] = 'w';
      char c = 0;
      ASSERT_TRUE(f.read_at(7, &c, 1));
      EXPECT_EQ(c, 'w');
    }
    EXPECT_GT(sum, 0);
  }
}

TEST(RecordMapFileSystems, OnlyThoseShowingEveryWriteInAMapping) {
  struct Case {
    int64_t magic;
    bool maps;
    const char* name;
  } cases[] = {
      {0xEF53, true, "ext4"},      {0x58465342, true, "xfs"},   {0x9123683E, true, "btrfs"},
      {0x01021994, true, "tmpfs"}, {0x6969, false, "nfs"},      {0xFF534D42, false, "cifs"},
      {0xFE534D42, false, "smb2"}, {0x65735546, false, "fuse"}, {0x517B, false, "smbfs"},
      {0x73757245, false, "coda"}, {0, false, "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(OsFile::coherent_file_system(c.magic), c.maps) << c.name;
}

}  // namespace
}  // namespace qel::store
