// Keys of records appended in exclusive use wait in runs and go into the
// tags sorted: whatever reads the tags afterwards (a seek, a walk in either
// direction, the check of the trees, another handle after close) must find
// each record once, under the key of its last change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/store/cdx/cdx_file.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class AppendRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    ASSERT_TRUE(s->create("towary", {{"KOD", 'N', 7, 0}, {"NAZWA", 'C', 100, 0}}, "TOWARY"));
    ASSERT_TRUE(s->index_on(wa(), "KOD", "kod"));
    ASSERT_TRUE(s->index_on(wa(), "NAZWA", "UPPER(nazwa)"));
    ASSERT_TRUE(s->index_on(wa(), "NAZWAD", "UPPER(nazwa)", "", true));
    ASSERT_TRUE(s->index_on(wa(), "PARZYSTE", "nazwa", "kod % 2 = 0"));
    ASSERT_TRUE(wa().indexes->create_tag("JEDNA", "LEFT(nazwa,3)", "", false, true));
    // Equal names differ only far past their first bytes, and against append order.
    ASSERT_TRUE(s->index_on(wa(), "NAZWAKOD", "nazwa+STR(1000000-kod,7)"));
  }
  WorkArea& wa() { return *s->cur(); }
  // Names out of record order, with repeats, so that appends land all over.
  static std::string name_of(uint32_t r) { return "N" + std::to_string((r * 7919u) % 5003u); }
  // APPEND BLANK, then two REPLACEs: the second changes what the first keyed.
  void append(uint32_t r) {
    ASSERT_TRUE(s->append_blank());
    ASSERT_TRUE(s->replace({}, {{"nazwa", Value("tymczasowa")}}));
    ASSERT_TRUE(
        s->replace({}, {{"kod", Value(static_cast<int>(r))}, {"nazwa", Value(name_of(r))}}));
  }
  std::vector<uint32_t> walk(int order, bool back) {
    std::vector<uint32_t> out;
    EXPECT_TRUE(s->set_order(wa(), order));
    if (back) {
      for (s->go_bottom(); !s->bof() && !s->eof(); s->skip(-1)) out.push_back(s->recno());
    } else {
      for (s->go_top(); !s->eof(); s->skip()) out.push_back(s->recno());
    }
    return out;
  }
  // What each tag must hold for records 1..n, in its order.
  std::vector<std::vector<uint32_t>> expected(uint32_t n) {
    auto by = [&](auto key, bool desc, auto keep) {
      std::vector<std::pair<std::string, uint32_t>> e;
      for (uint32_t r = 1; r <= n; ++r)
        if (keep(r)) e.emplace_back(key(r), r);
      std::sort(e.begin(), e.end());
      if (desc) std::reverse(e.begin(), e.end());
      std::vector<uint32_t> out;
      for (auto& [k, r] : e) out.push_back(r);
      return out;
    };
    auto all = [](uint32_t) { return true; };
    auto num = [](uint32_t r) {
      std::string k = std::to_string(r);
      return std::string(10 - k.size(), '0') + k;
    };
    std::map<std::string, uint32_t> first;  // the unique tag keeps the first record of a key
    for (uint32_t r = 1; r <= n; ++r) first.emplace(name_of(r).substr(0, 3), r);
    return {by(num, false, all),
            by(name_of, false, all),
            by(name_of, true, all),
            by(name_of, false, [](uint32_t r) { return r % 2 == 0; }),
            by([](uint32_t r) { return name_of(r).substr(0, 3); }, false,
               [&](uint32_t r) { return first[name_of(r).substr(0, 3)] == r; }),
            by(
                [](uint32_t r) {
                  std::string k = name_of(r);
                  k.resize(100, ' ');
                  return k + std::to_string(1000000 - r);
                },
                false, all)};
  }
  void expect_tags(uint32_t n) {
    const auto want = expected(n);
    for (int t = 1; t <= 6; ++t) {
      SCOPED_TRACE(t);
      EXPECT_EQ(walk(t, false), want[static_cast<size_t>(t - 1)]);
      std::vector<uint32_t> back = want[static_cast<size_t>(t - 1)];
      std::reverse(back.begin(), back.end());
      EXPECT_EQ(walk(t, true), back);
    }
    ASSERT_TRUE(s->set_order(wa(), 2));
    for (uint32_t r = 1; r <= n; r += 97) {
      ASSERT_TRUE(s->seek(wa(), Value(name_of(r)))) << r;
      EXPECT_EQ(name_of(s->recno()), name_of(r));
    }
    EXPECT_TRUE(wa().indexes->verify());
  }
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_F(AppendRuns, EveryTagHoldsEveryAppendForEveryReader) {
  // A read in the middle enters the runs; with keys of 100 bytes, 20,000
  // appends also fill them past their bound.
  for (uint32_t r = 1; r <= 1000; ++r) append(r);
  expect_tags(1000);
  for (uint32_t r = 1001; r <= 20000; ++r) append(r);
  expect_tags(20000);
  s->close_all();
  EXPECT_FALSE(cdx::CdxFile::has_unwritten_mark(dir / "towary.cdx"));
  ErrorSink errors;
  auto f = cdx::CdxFile::open(dir / "towary.cdx", errors);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->tag("KOD")->set_kind(cdx::KeyKind::Numeric));
  EXPECT_TRUE(f->check()) << errors.last().message;
  UseOptions shared;
  shared.mode = OpenMode::Shared;
  ASSERT_TRUE(s->use("towary", shared));
  expect_tags(20000);
}

// A list that skips what it holds already seeks by one tag before each
// append: that tag finds every record at once, while the other tags' keys
// wait (the file marked) and still reach every reader.
TEST_F(AppendRuns, SeeksByOneTagBetweenAppendsFindEveryRecordAndLeaveTheOthersWhole) {
  ASSERT_TRUE(s->set_order(wa(), 1));
  for (uint32_t r = 1; r <= 3000; ++r) {
    ASSERT_FALSE(s->seek(wa(), Value(static_cast<int>(r)))) << r;
    append(r);
    ASSERT_TRUE(s->seek(wa(), Value(static_cast<int>(r)))) << r;
    ASSERT_EQ(s->recno(), r);
    if (r % 500 == 0) {  // now and then by another tag
      ASSERT_TRUE(s->set_order(wa(), 2));
      ASSERT_TRUE(s->seek(wa(), Value(name_of(r)))) << r;
      EXPECT_EQ(name_of(s->recno()), name_of(r));
      ASSERT_TRUE(s->set_order(wa(), 1));
    }
  }
  EXPECT_TRUE(cdx::CdxFile::has_unwritten_mark(dir / "towary.cdx"));
  expect_tags(3000);
}

TEST_F(AppendRuns, WaitingKeysMarkTheFileUntilTheyAreWritten) {
  for (uint32_t r = 1; r <= 10; ++r) append(r);
  EXPECT_TRUE(cdx::CdxFile::has_unwritten_mark(dir / "towary.cdx"));
  ASSERT_TRUE(s->flush());
  EXPECT_FALSE(cdx::CdxFile::has_unwritten_mark(dir / "towary.cdx"));
  expect_tags(10);
}

// A run goes into its tag in the order a stable sort by the key bytes gives:
// keys with long shared heads, keys equal in the eight bytes after the head
// and different later, equal keys, and bytes at both ends of their range.
TEST(RunOrder, IsTheStableOrderOfTheKeyBytes) {
  struct Shape {
    size_t len;
    size_t head;    // bytes every key of the run shares
    size_t varied;  // bytes after the head that differ between keys
    int alphabet;   // distinct values of a varied byte
    size_t count;
  };
  const Shape shapes[] = {
      {1, 0, 1, 3, 200},    {3, 0, 3, 256, 3000}, {8, 0, 8, 2, 500},     {9, 1, 8, 4, 3000},
      {20, 5, 15, 2, 3000}, {20, 19, 1, 3, 100},  {100, 1, 99, 2, 2000}, {100, 40, 60, 256, 50},
      {16, 16, 0, 1, 30},   {12, 0, 12, 4, 1},    {12, 0, 12, 4, 0},
  };
  std::mt19937 rng(11);
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.len << "/" << sh.head << "/" << sh.count);
    std::string keys;
    for (size_t i = 0; i < sh.count; ++i) {
      std::string k(sh.head, '\x7f');
      // Varied bytes mostly at the far end too, so that heads often tie.
      for (size_t j = 0; j < sh.varied; ++j) {
        const bool vary = j < 2 || j + 3 >= sh.varied || rng() % 8 == 0;
        const int v = vary ? static_cast<int>(rng() % static_cast<unsigned>(sh.alphabet)) : 0;
        k += static_cast<char>(sh.alphabet == 256 ? v : (v == 0 ? 0 : 256 - v));
      }
      keys += k;
    }
    const auto* kb = reinterpret_cast<const unsigned char*>(keys.data());
    std::vector<uint32_t> want(sh.count);
    for (uint32_t i = 0; i < sh.count; ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) {
      return std::memcmp(kb + a * sh.len, kb + b * sh.len, sh.len) < 0;
    });
    std::vector<uint32_t> got{7};
    sort_run(kb, sh.len, sh.count, got);
    EXPECT_EQ(got, want);
    // The same keys appended in order already, and so but for the last two.
    if (sh.count < 2) continue;
    std::string sorted;
    for (uint32_t i : want) sorted.append(keys, size_t{i} * sh.len, sh.len);
    for (bool swap_last : {false, true}) {
      std::string run = sorted;
      if (swap_last)
        std::swap_ranges(run.end() - 2 * static_cast<std::ptrdiff_t>(sh.len),
                         run.end() - static_cast<std::ptrdiff_t>(sh.len),
                         run.end() - static_cast<std::ptrdiff_t>(sh.len));
      const auto* rb = reinterpret_cast<const unsigned char*>(run.data());
      std::vector<uint32_t> in_order(sh.count);
      for (uint32_t i = 0; i < sh.count; ++i) in_order[i] = i;
      std::stable_sort(in_order.begin(), in_order.end(), [&](uint32_t a, uint32_t b) {
        return std::memcmp(rb + a * sh.len, rb + b * sh.len, sh.len) < 0;
      });
      sort_run(rb, sh.len, sh.count, got);
      EXPECT_EQ(got, in_order) << (swap_last ? "but for the last two" : "in order");
    }
  }
}

}  // namespace
}  // namespace qel::store
