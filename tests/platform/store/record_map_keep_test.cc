// The mapping a table reads its records through is kept for as long as the
// handle may trust it: growing it for our own appends keeps the pages already
// touched in the page tables (a scan or walk after the appends faults no page
// in again), and the count save, a flush and the end of held reads leave it
// alone, while the end of the whole-table lock stops reads through it until
// the next lock, which maps nothing new (a scan still tests records in it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/dbf_table.h"
#include "platform/store/os/os_file.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// Of the pages from `from` up to `to`, how many are not in the process's
// page tables (each would fault when touched); -1 when the kernel does not say.
long missing_pages(const char* from, const char* to) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(from) / page;
  const uintptr_t last = (reinterpret_cast<uintptr_t>(to) - 1) / page;
  std::vector<uint64_t> entries(last - first + 1);
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const auto bytes = static_cast<ssize_t>(entries.size() * 8);
  const ssize_t got =
      ::pread(fd, entries.data(), static_cast<size_t>(bytes), static_cast<off_t>(first * 8));
  ::close(fd);
  if (got != bytes) return -1;
  long n = 0;
  for (uint64_t e : entries) n += static_cast<long>(e >> 63 == 0);
  return n;
}

class RecordMapKept : public ::testing::Test {
 protected:
  static constexpr uint32_t kFirst = 400;
  void SetUp() override {
    // Wide records: a few thousand appends outgrow the first mapping.
    Structure s = {{"N", 'N', 8, 0}};
    for (int i = 0; i < 8; ++i) s.push_back({"T" + std::to_string(i), 'C', 250, 0});
    auto t = Table::create(path(), s, errors, {});
    ASSERT_TRUE(t) << errors.last().message;
    for (uint32_t i = 1; i <= kFirst; ++i) ASSERT_TRUE(append(*t, i));
    OsFile f;
    ASSERT_EQ(f.open(path(), OsFile::Access::Read), OsFile::OpenResult::Ok);
    coherent = f.maps_coherently();
  }
  std::filesystem::path path() const { return dir / "t.dbf"; }
  static bool append(Table& t, uint32_t n) {
    return t.append_blank() && t.replace({{0, Value(double(n))}});
  }
  static bool mapped(Table& t) { return dynamic_cast<DbfTable&>(t).reads_mapped(); }
  // Reads records 1..n, holding what was written; the number that were not.
  static uint32_t wrong_records(Table& t, uint32_t n) {
    uint32_t wrong = 0;
    for (uint32_t r = 1; r <= n; ++r) wrong += !t.read(r) || t.get(0).number() != r;
    return wrong;
  }
  // Of the pages records 1..n lie on, how many would fault (-1: unknown).
  static long missing(Table& t, uint32_t n) {
    const char* first = t.in_memory(1);
    return first ? missing_pages(first, first + size_t{n} * t.record_length()) : long{n};
  }

  testkit::TempDir dir;
  ErrorSink errors;
  bool coherent = false;
};

TEST_F(RecordMapKept, GrowingForOurAppendsKeepsThePagesTouched) {
  for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
    SCOPED_TRACE(mode == OpenMode::Exclusive ? "exclusive" : "shared under FLOCK");
    auto t = Table::open(path(), mode, errors);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->lock_file());
    const uint32_t before = t->record_count();
    ASSERT_EQ(wrong_records(*t, before), 0u);
    if (!coherent) {
      EXPECT_FALSE(mapped(*t));
      continue;
    }
    ASSERT_TRUE(mapped(*t));
    // 6,000 records of 2,009 bytes reach past the room the first mapping left.
    for (uint32_t n = before + 1; n <= before + 6000; ++n) ASSERT_TRUE(append(*t, n));
    ASSERT_TRUE(t->read(t->record_count()));
    ASSERT_TRUE(mapped(*t));
    EXPECT_LE(missing(*t, before), 0);
    EXPECT_EQ(wrong_records(*t, t->record_count()), 0u);
    t->unlock_all();
  }
}

// Each step on a table read through its mapping under the whole-table lock:
// whether the mapping, with the pages read so far, is still there after it.
TEST_F(RecordMapKept, KeptWhileTrustHoldsAndDroppedWhenItEnds) {
  if (!coherent) GTEST_SKIP() << "this file system is not read through a mapping";
  struct Step {
    const char* what;
    void (*run)(Table&);
    bool kept;
  } steps[] = {
      {"flush", [](Table& t) { EXPECT_TRUE(t.flush()); }, true},
      {"held reads ended",
       [](Table& t) {
         t.hold_reads(true);
         t.hold_reads(false);
       },
       true},
      {"a record changed",
       [](Table& t) {
         EXPECT_TRUE(t.read(7) && t.replace({{1, Value("x")}}));
       },
       true},
      {"appends",
       [](Table& t) {
         for (int i = 0; i < 1100; ++i) EXPECT_TRUE(append(t, t.record_count() + 1));
       },
       true},
      {"the lock released", [](Table& t) { t.unlock_all(); }, false},
  };
  auto t = Table::open(path(), OpenMode::Shared, errors);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->lock_file());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(wrong_records(*t, kFirst), 0u);
    ASSERT_TRUE(mapped(*t));
    s.run(*t);
    EXPECT_EQ(mapped(*t), s.kept);
    if (!s.kept) {
      // Unlocked, a scan still passes over the file as it stands.
      const char* p = t->in_memory(1);
      ASSERT_TRUE(p && t->read(1));
      EXPECT_EQ(std::string_view(p, t->record_length()), t->raw());
      break;
    }
    EXPECT_LE(missing(*t, kFirst), 0);
  }
  EXPECT_EQ(wrong_records(*t, kFirst), 0u);
}

// A whole-table lock taken again reads through the mapping the last one
// made: the same pages, none faulted in again, and the records written
// meanwhile (a change without the lock, and an append) read right.
TEST_F(RecordMapKept, ALockTakenAgainMapsNothingNew) {
  if (!coherent) GTEST_SKIP() << "this file system is not read through a mapping";
  auto t = Table::open(path(), OpenMode::Shared, errors);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->lock_file());
  ASSERT_EQ(wrong_records(*t, kFirst), 0u);
  const char* first = t->in_memory(1);
  ASSERT_NE(first, nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    t->unlock_all();
    EXPECT_EQ(t->in_memory(1), first);  // the file as it stands, through the same pages
    ASSERT_TRUE(t->read(3) && t->replace({{1, Value("r" + std::to_string(round))}}));
    ASSERT_TRUE(append(*t, t->record_count() + 1));
    t->unlock_all();
    // Another handle, unlocked, sees the change where it lies.
    auto other = Table::open(path(), OpenMode::Shared, errors);
    ASSERT_TRUE(other);
    const char* seen = other->in_memory(3);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(std::string_view(seen + 9, 2), "r" + std::to_string(round));
    other.reset();
    ASSERT_TRUE(t->lock_file());
    EXPECT_EQ(t->in_memory(1), first);
    EXPECT_LE(missing(*t, kFirst), 0);
    EXPECT_EQ(wrong_records(*t, t->record_count()), 0u);
    ASSERT_TRUE(t->read(3));
    EXPECT_EQ(t->get(1).text().substr(0, 2), "r" + std::to_string(round));
  }
}


// Of the process's memory, the pages of mapped files (kB; -1 unknown).
long rss_file_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("RssFile:", 0) == 0) return std::atol(line.c_str() + 8);
  return -1;
}

// A walk, a pass run by run, appends and changes under the whole-table lock
// pass a table far larger than what the mapping keeps of it: the pages touched
// are let go as it goes, and every record still reads as written.
TEST_F(RecordMapKept, WhatTheMappingKeepsIsBounded) {
  if (!coherent || rss_file_kb() < 0) GTEST_SKIP() << "not read through a mapping here";
  constexpr uint32_t kMore = 36000;  // of 2,009 bytes: 72 MB
  constexpr long kBoundKb = 48 << 10;
  for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
    SCOPED_TRACE(mode == OpenMode::Exclusive ? "exclusive" : "shared under FLOCK");
    auto t = Table::open(path(), mode, errors);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->lock_file());
    const long at_start = rss_file_kb();
    long most = 0;
    const uint32_t from = t->record_count();
    for (uint32_t n = from + 1; n <= from + kMore; ++n) {
      ASSERT_TRUE(append(*t, n));
      if (n % 1000 == 0) most = std::max(most, rss_file_kb() - at_start);
    }
    EXPECT_LT(most, kBoundKb) << "appends";
    most = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t r = 1; r <= t->record_count(); ++r) {
        ASSERT_TRUE(pass ? t->in_memory(r) || t->read(r) : t->read(r));
        if (pass == 0 && r % 3 == 0) {
          ASSERT_TRUE(t->replace({{1, Value("c")}}));
        }
        if (r % 1000 == 0) most = std::max(most, rss_file_kb() - at_start);
      }
    EXPECT_LT(most, kBoundKb) << "walks";
    // A filtered pass takes the records a run at a time where they lie.
    most = 0;
    for (uint32_t r = 1, n = 0; r <= t->record_count(); r += n) {
      const char* p = t->in_memory_run(r, n);
      if (!p) {
        ASSERT_TRUE(t->read(r));
        n = 1;
      }
      most = std::max(most, rss_file_kb() - at_start);
    }
    EXPECT_LT(most, kBoundKb) << "runs";
    t->unlock_all();
    ASSERT_TRUE(t->lock_file());
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      ASSERT_TRUE(t->read(r));
      ASSERT_EQ(t->get(0).number(), r);
      ASSERT_EQ(t->get(1).text().substr(0, 1), r % 3 == 0 ? "c" : " ");
    }
    t->unlock_all();
  }
}

}  // namespace
}  // namespace qel::store
