#include "platform/store/record_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qel::store {
namespace {

constexpr uint32_t kLen = 100;  // 40 records a block

std::string records(uint32_t first, uint32_t n) {
  std::string s;
  for (uint32_t r = first; r < first + n; ++r)
    s += std::string(kLen, static_cast<char>('A' + r % 26));
  return s;
}

char first_byte(RecordCache& c, uint32_t recno) {
  const char* p = c.find(recno);
  return p ? *p : '\0';
}

TEST(RecordCache, BlocksReadForwardAheadAndAtRandomOne) {
  RecordCache c;
  c.clear(kLen);
  ASSERT_EQ(c.records_per_block(), 40u);
  EXPECT_EQ(c.span_for(1, 10000).n, 40u * RecordCache::kReadAhead) << "the start reads ahead";
  EXPECT_EQ(c.span_for(5000, 10000).first, 4961u) << "a block starts with a whole record";
  EXPECT_EQ(c.span_for(5000, 10000).n, 40u);
  EXPECT_EQ(c.span_for(9990, 9995).n, 35u) << "the last block ends with the table";
  EXPECT_EQ(c.span_for(0, 10).n, 0u);
  EXPECT_EQ(c.span_for(11, 10).n, 0u);
  c.put(4961, 40, records(4961, 40).data());
  EXPECT_EQ(c.span_for(5001, 10000).n, 40u * RecordCache::kReadAhead) << "the next block: forward";
}

TEST(RecordCache, HoldsWhatWasPutAndFollowsWrites) {
  RecordCache c;
  c.clear(kLen);
  c.put(1, 30, records(1, 30).data());  // a table of 30 records
  EXPECT_EQ(first_byte(c, 7), 'A' + 7);
  EXPECT_EQ(c.find(31), nullptr);
  const std::string x(kLen, 'x'), y(kLen, 'y');
  c.written(7, x.data());
  EXPECT_EQ(first_byte(c, 7), 'x');
  c.written(31, y.data());  // appended right after the held part
  EXPECT_EQ(first_byte(c, 31), 'y');
  c.written(35, x.data());  // not after it: not held
  EXPECT_EQ(c.find(35), nullptr);
  c.written(500, x.data());  // no block
  EXPECT_EQ(c.find(500), nullptr);
  c.clear();
  EXPECT_EQ(c.find(7), nullptr);
}

TEST(RecordCache, ARunReadAheadKeepsTheBlocksSeeksRead) {
  RecordCache c(4 * RecordCache::kBlockBytes);
  c.clear(kLen);
  auto read = [&](uint32_t recno) {
    if (c.find(recno)) return;
    const auto sp = c.span_for(recno, 100000);
    char* into = c.fill(sp);
    const std::string bytes = records(sp.first, sp.n);
    std::copy(bytes.begin(), bytes.end(), into);
    c.filled(sp);
  };
  read(50001);  // a seek: one block kept
  EXPECT_FALSE(c.span_for(50001, 100000).run);
  for (uint32_t r = 1; r <= 20000; ++r) read(r);  // a scan from the start
  EXPECT_EQ(first_byte(c, 50001), 'A' + 50001 % 26) << "the scan did not push it out";
  EXPECT_EQ(first_byte(c, 20000), 'A' + 20000 % 26);
  const std::string x(kLen, 'x');
  c.written(19999, x.data());
  EXPECT_EQ(first_byte(c, 19999), 'x') << "a write reaches the run";
}

TEST(RecordCache, StaysWithinItsBudget) {
  RecordCache c(4 * RecordCache::kBlockBytes);  // four blocks
  c.clear(kLen);
  for (uint32_t b = 0; b < 10; ++b) c.put(b * 40 + 1, 40, records(b * 40 + 1, 40).data());
  int held = 0;
  for (uint32_t b = 0; b < 10; ++b) held += c.find(b * 40 + 1) != nullptr;
  EXPECT_EQ(held, 4);
  EXPECT_NE(c.find(9 * 40 + 1), nullptr) << "the newest block stays";
}

// Records kept one by one stay where they were put until a clear, follow
// our writes, and stop being kept past the budget.
TEST(RecordCache, KeepsSingleRecordsInPlaceWithinItsBudget) {
  RecordCache c(10 * kLen);
  c.clear(kLen);
  std::vector<const char*> at;
  for (uint32_t r = 100; r < 110; ++r) at.push_back(c.keep(r * 7, records(r, 1).data()));
  EXPECT_EQ(c.keep(5000, records(5000, 1).data()), nullptr) << "past the budget";
  for (uint32_t r = 100; r < 110; ++r) {
    ASSERT_NE(at[r - 100], nullptr);
    EXPECT_EQ(c.find(r * 7), at[r - 100]) << "where it was put";
    EXPECT_EQ(first_byte(c, r * 7), 'A' + r % 26);
  }
  EXPECT_EQ(c.find(5000), nullptr);
  EXPECT_EQ(c.find(100 * 7 + 1), nullptr) << "no neighbour comes with it";
  const std::string x(kLen, 'x');
  c.written(700, x.data());
  EXPECT_EQ(first_byte(c, 700), 'x');
  EXPECT_EQ(c.keep(700, records(1, 1).data()), at[0]) << "kept again in its place";
  c.clear();
  EXPECT_EQ(c.find(700), nullptr);
  EXPECT_NE(c.keep(5000, records(5000, 1).data()), nullptr) << "room again after a clear";
}

// Thousands of records kept one by one are each found where they were put;
// one let go of (a copy that proved wrong) is not found until kept again,
// and a clear forgets them all, every time.
TEST(RecordCache, ManySingleRecordsStayFoundAndOneLetGoOfIsNot) {
  RecordCache c(4000 * kLen);
  c.clear(kLen);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<const char*> at;
    for (uint32_t r = 1; r <= 3000; ++r) at.push_back(c.keep(r * 131, records(r, 1).data()));
    for (uint32_t r = 1; r <= 3000; ++r) {
      ASSERT_EQ(c.find(r * 131), at[r - 1]);
      ASSERT_EQ(first_byte(c, r * 131), 'A' + r % 26);
    }
    c.drop(500 * 131);
    EXPECT_EQ(c.find(500 * 131), nullptr);
    EXPECT_EQ(c.find(501 * 131), at[500]) << "its neighbours stay";
    const char* again = c.keep(500 * 131, records(7, 1).data());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(c.find(500 * 131), again);
    EXPECT_EQ(first_byte(c, 500 * 131), 'A' + 7);
    c.clear();
    for (uint32_t r = 1; r <= 3000; r += 97) ASSERT_EQ(c.find(r * 131), nullptr);
  }
}

TEST(RecordCache, MostlyMissesReadSingleRecordsButStillLearn) {
  RecordCache c(RecordCache::kBlockBytes);
  c.clear(kLen);
  int blocks = 0;
  for (uint32_t i = 0; i < 1000; ++i) {
    const uint32_t r = (i * 7919u) % 100000 + 1;
    if (c.find(r) == nullptr && c.worth_a_block()) {
      ++blocks;
      const auto sp = c.span_for(r, 100000);
      c.put(sp.first, sp.n, records(sp.first, sp.n).data());
    }
  }
  EXPECT_LT(blocks, 200) << "one record read per miss once misses dominate";
  EXPECT_GT(blocks, 64);
}

// Each pass reads one record in each of many blocks, the next pass the
// neighbours in the same blocks (the batches of goods stored side by side):
// after a first pass of misses the blocks must come back in and serve them.
TEST(RecordCache, BlocksComeBackWhenTheirNeighboursAreRead) {
  constexpr uint32_t kGoods = 200, kBatches = 300, kCount = kGoods * kBatches;
  RecordCache c(RecordCache::kBlockBytes * 1000);
  c.clear(kLen);
  int singles = 0;
  for (uint32_t g = 1; g <= kGoods; ++g)
    for (uint32_t b = 0; b < kBatches; ++b) {
      const uint32_t r = b * kGoods + g;
      if (c.find(r) != nullptr) continue;
      if (!c.worth_a_block()) {
        ++singles;
        continue;
      }
      const auto sp = c.span_for(r, kCount);
      const std::string bytes = records(sp.first, sp.n);
      std::copy(bytes.begin(), bytes.end(), c.fill(sp));
      c.filled(sp);
    }
  EXPECT_LT(singles, static_cast<int>(kBatches)) << "no more than a pass read record by record";
}

// A clear forgets every block held, however the slots were filled since the
// last one: a few of many, every slot once, or slots taken again and again.
TEST(RecordCache, AClearForgetsEveryBlockHowEverFilled) {
  struct Case {
    const char* what;
    uint32_t blocks;  // put one after another, in a cache of four
  };
  const Case cases[] = {{"one", 1}, {"every slot once", 4}, {"slots taken again", 11}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RecordCache c(4 * RecordCache::kBlockBytes);
    c.clear(kLen);
    for (int round = 0; round < 3; ++round) {
      for (uint32_t b = 0; b < k.blocks; ++b) c.put(b * 40 + 1, 40, records(b * 40 + 1, 40).data());
      EXPECT_NE(c.find((k.blocks - 1) * 40 + 1), nullptr);
      c.clear();
      for (uint32_t b = 0; b < k.blocks; ++b) EXPECT_EQ(c.find(b * 40 + 1), nullptr) << b;
    }
  }
}

}  // namespace
}  // namespace qel::store
