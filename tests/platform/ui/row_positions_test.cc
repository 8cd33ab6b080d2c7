// Row positions over a sequence in memory whose hidden records the count
// does not know of: the map stays consistent whatever is asked, becomes
// exact where it should, and never walks far.
#include "platform/ui/row_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <unordered_map>

namespace qel::ui {
namespace {

// Records in a given order, some hidden; counts every step taken.
class Sequence : public RowSequence {
 public:
  Sequence(std::vector<uint32_t> order, std::set<uint32_t> hidden)
      : order_(std::move(order)), hidden_(std::move(hidden)) {
    for (size_t i = 0; i < order_.size(); ++i) index_[order_[i]] = static_cast<int64_t>(i);
    for (uint32_t r : order_) {
      if (hidden_.count(r)) continue;
      row_[r] = static_cast<int64_t>(visible_.size());
      visible_.push_back(r);
    }
  }
  static Sequence numbered(uint32_t n, std::set<uint32_t> hidden = {}) {
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i + 1;
    return Sequence(std::move(order), std::move(hidden));
  }

  uint32_t first() override { return from(0, +1); }
  uint32_t last() override { return from(static_cast<int64_t>(order_.size()) - 1, -1); }
  uint32_t next(uint32_t rec) override { return from(index_.at(rec) + 1, +1); }
  uint32_t prev(uint32_t rec) override { return from(index_.at(rec) - 1, -1); }
  int64_t estimated_count(bool& exact) override {
    exact = hidden_.empty();
    return static_cast<int64_t>(order_.size());
  }
  uint32_t near_fraction(double f) override {
    const auto i = static_cast<int64_t>(f * static_cast<double>(order_.size() - 1));
    uint32_t r = from(i, +1);
    return r ? r : from(i, -1);
  }
  double fraction_of(uint32_t rec) override {
    return static_cast<double>(index_.at(rec)) / static_cast<double>(order_.size() - 1);
  }

  const std::vector<uint32_t>& visible() const { return visible_; }
  // The true row of a record; -1 for a hidden one.
  int64_t row_of(uint32_t rec) const {
    auto it = row_.find(rec);
    return it == row_.end() ? -1 : it->second;
  }
  int64_t steps = 0;

 private:
  uint32_t from(int64_t i, int dir) {
    for (; i >= 0 && i < static_cast<int64_t>(order_.size()); i += dir) {
      ++steps;
      if (!hidden_.count(order_[static_cast<size_t>(i)])) return order_[static_cast<size_t>(i)];
    }
    return 0;
  }
  std::vector<uint32_t> order_;
  std::set<uint32_t> hidden_;
  std::unordered_map<uint32_t, int64_t> index_;
  std::unordered_map<uint32_t, int64_t> row_;
  std::vector<uint32_t> visible_;
};

std::set<uint32_t> every_third(uint32_t n) {
  std::set<uint32_t> out;
  for (uint32_t r = 3; r <= n; r += 3) out.insert(r);
  return out;
}

// What must hold after any question: rows inside the count, one row per
// record, rows in the order of the sequence, the top run exact.
void expect_consistent(const RowPositions& rows, Sequence& seq, int64_t count) {
  auto known = rows.known_rows();
  std::sort(known.begin(), known.end());
  std::set<uint32_t> seen;
  int64_t last_index = -1;
  for (const auto& [pos, rec] : known) {
    ASSERT_GE(pos, 0);
    ASSERT_LT(pos, count);
    ASSERT_TRUE(seen.insert(rec).second) << "record " << rec << " twice";
    const int64_t index = seq.row_of(rec);
    ASSERT_GE(index, 0) << "hidden record " << rec;
    ASSERT_GT(index, last_index) << "row " << pos << " out of order";
    last_index = index;
    if (pos < rows.top_rows()) {
      ASSERT_EQ(index, pos);
    }
  }
}

TEST(RowPositions, WithoutHiddenRecordsEveryAnswerIsExact) {
  Sequence seq = Sequence::numbered(100000);
  RowPositions rows(seq);
  EXPECT_EQ(rows.count(), 100000);
  EXPECT_TRUE(rows.count_exact());
  for (int64_t pos : {0, 1, 57, 99999, 99998, 50000, 49990, 70000, 300})
    EXPECT_EQ(rows.record_at(pos), pos + 1) << pos;
  EXPECT_EQ(rows.record_at(100000), 0u);
  EXPECT_EQ(rows.record_at(-1), 0u);
  for (uint32_t rec : {20000u, 99950u, 12u, 65432u}) EXPECT_EQ(rows.position_of(rec), rec - 1);
  expect_consistent(rows, seq, rows.count());
}

TEST(RowPositions, TheEndIsReachedInAFewSteps) {
  Sequence seq = Sequence::numbered(1000000, every_third(1000000));
  RowPositions rows(seq);
  const int64_t n = rows.count();
  EXPECT_FALSE(rows.count_exact());
  for (int64_t pos = n - 1; pos > n - 40; --pos) EXPECT_NE(rows.record_at(pos), 0u);
  EXPECT_EQ(rows.record_at(n - 1), 1000000u);  // the last visible record
  EXPECT_EQ(rows.record_at(n - 2), 999998u);
  EXPECT_LT(seq.steps, 100);
  seq.steps = 0;
  EXPECT_NE(rows.position_of(500000), -1);  // far from every known row: estimated
  EXPECT_LT(seq.steps, 4 * RowPositions::kNear);
  expect_consistent(rows, seq, rows.count());
}

TEST(RowPositions, RunsThatMeetMakeTheCountExact) {
  const uint32_t n = 3000;
  Sequence seq = Sequence::numbered(n, every_third(n));
  RowPositions rows(seq);
  const int64_t estimate = rows.count();
  ASSERT_NE(rows.record_at(estimate - 1), 0u);  // counted from the estimated end
  // Walk from the top through the whole sequence: it meets the end's run.
  int64_t pos = 0;
  while (rows.record_at(pos) != 0) ++pos;
  EXPECT_TRUE(rows.count_exact());
  EXPECT_EQ(rows.count(), 2000);
  EXPECT_EQ(pos, 2000);
  for (int64_t p : {0, 1, 1000, 1999}) EXPECT_EQ(rows.record_at(p), seq.visible()[p]);
  EXPECT_EQ(rows.position_of(seq.visible()[1999]), 1999);
  expect_consistent(rows, seq, rows.count());
}

TEST(RowPositions, ARecordFoundNearTheTopOrTheEndIsCountedFromThere) {
  Sequence seq = Sequence::numbered(10000, every_third(10000));
  RowPositions rows(seq);
  EXPECT_EQ(rows.position_of(seq.visible()[40]), 40);  // exact: forty steps from the start
  const int64_t n = rows.count();
  EXPECT_EQ(rows.position_of(seq.visible().back()), n - 1);
  EXPECT_EQ(rows.position_of(seq.visible()[seq.visible().size() - 10]), n - 10);
  expect_consistent(rows, seq, rows.count());
}

// A sequence no longer than a jump is counted exactly when first asked,
// hidden records and all, so no row past the last one is offered.
TEST(RowPositions, AShortSequenceIsCountedExactlyAtOnce) {
  struct Case {
    uint32_t records;
    std::set<uint32_t> hidden;
    int64_t rows;
  } cases[] = {{2, {2}, 1},   {5, {1, 3}, 3}, {256, every_third(256), 171},
               {40, {}, 40}, {3, {1, 2, 3}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    Sequence seq = Sequence::numbered(c.records, c.hidden);
    RowPositions rows(seq);
    EXPECT_EQ(rows.count(), c.rows);
    EXPECT_TRUE(rows.count_exact());
    if (c.rows > 0) {
      EXPECT_NE(rows.record_at(c.rows - 1), 0u);
    }
    EXPECT_EQ(rows.record_at(c.rows), 0u);
    expect_consistent(rows, seq, rows.count());
  }
}

TEST(RowPositions, AnEmptySequenceHasNoRows) {
  std::set<uint32_t> all;
  for (uint32_t r = 1; r <= 1000; ++r) all.insert(r);
  Sequence none = Sequence::numbered(1000, all);
  RowPositions rows(none);
  EXPECT_EQ(rows.count(), 1000);
  EXPECT_EQ(rows.record_at(999), 0u);
  EXPECT_EQ(rows.record_at(0), 0u);
  EXPECT_EQ(rows.count(), 0);
  EXPECT_TRUE(rows.count_exact());
}

// A refresh over data that changed: nothing the rows knew before is taken
// for the new order (the same records, other rows).
TEST(RowPositions, AResetForgetsEveryRowKnownBefore) {
  std::vector<uint32_t> reversed(3000);
  for (uint32_t i = 0; i < 3000; ++i) reversed[i] = 3000 - i;
  Sequence before = Sequence::numbered(3000), after(reversed, {});
  struct Swapped : RowSequence {
    RowSequence* now;
    uint32_t first() override { return now->first(); }
    uint32_t last() override { return now->last(); }
    uint32_t next(uint32_t r) override { return now->next(r); }
    uint32_t prev(uint32_t r) override { return now->prev(r); }
    int64_t estimated_count(bool& exact) override { return now->estimated_count(exact); }
    uint32_t near_fraction(double f) override { return now->near_fraction(f); }
    double fraction_of(uint32_t r) override { return now->fraction_of(r); }
  } seq;
  seq.now = &before;
  RowPositions rows(seq);
  rows.record_at(1200);  // the top run
  rows.record_at(2500);  // a floating run
  rows.position_of(2900);
  seq.now = &after;
  rows.reset();
  for (uint32_t rec : {2999u, 1700u, 1u, 1302u}) {
    const int64_t at = rows.position_of(rec);
    ASSERT_EQ(at, after.row_of(rec)) << "record " << rec;
    EXPECT_EQ(rows.record_at(at), rec);
  }
  for (int64_t p = 0; rows.record_at(p) != 0; ++p) ASSERT_EQ(rows.record_at(p), after.visible()[p]);
  expect_consistent(rows, after, rows.count());
}

// Questions in random order, as scrolling, jumping and seeking ask them.
TEST(RowPositions, StaysConsistentWhateverIsAsked) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    const uint32_t n = 500 + rng() % 5000;
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i + 1;
    if (seed % 2) std::shuffle(order.begin(), order.end(), rng);  // a tag's order
    std::set<uint32_t> hidden;
    const unsigned share = rng() % 60;
    for (uint32_t r = 1; r <= n; ++r)
      if (rng() % 100 < share) hidden.insert(r);
    Sequence seq(order, hidden);
    RowPositions rows(seq);
    int64_t at = 0;
    for (int op = 0; op < 300; ++op) {
      const int64_t count = rows.count();
      switch (rng() % 6) {
        case 0:
          at = count > 0 ? static_cast<int64_t>(rng() % count) : 0;
          break;  // a jump
        case 1:
          at = count - 1 - static_cast<int64_t>(rng() % 30);
          break;  // the end
        case 2:
          if (!seq.visible().empty()) {
            const uint32_t rec = seq.visible()[rng() % seq.visible().size()];
            at = rows.position_of(rec);  // a seek
            ASSERT_GE(at, 0);
            ASSERT_EQ(rows.record_at(at), rec) << "seed " << seed << " op " << op;
          }
          break;
        default:
          at += static_cast<int64_t>(rng() % 41) - 20;
          break;  // scrolling
      }
      if (uint32_t rec = rows.record_at(at)) {
        ASSERT_EQ(rows.position_of(rec), at);
      }
      expect_consistent(rows, seq, rows.count());
      if (::testing::Test::HasFatalFailure()) FAIL() << "seed " << seed << " op " << op;
    }
    // However it went, walking from the top gives the true rows and count.
    for (int64_t p = 0; rows.record_at(p) != 0; ++p)
      ASSERT_EQ(rows.record_at(p), seq.visible()[p]) << "seed " << seed;
    EXPECT_EQ(rows.count(), static_cast<int64_t>(seq.visible().size())) << "seed " << seed;
    EXPECT_TRUE(rows.count_exact());
  }
}

}  // namespace
}  // namespace qel::ui
