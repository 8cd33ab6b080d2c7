// A session's own cursor: emptied and filled again many times (a picker's
// list, a result table). Its tags are emptied where they lie, and whatever
// way it is read its rows are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/byte_order.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    ASSERT_TRUE(s->create_cursor("KUR", {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 20, 0}}));
    ASSERT_TRUE(s->index_on(*s->cur(), "KOD", "kod"));
    ASSERT_TRUE(s->index_on(*s->cur(), "NAZWA", "UPPER(nazwa)", {}, true));
    ASSERT_TRUE(s->index_on(*s->cur(), "PARZ", "kod", "MOD(kod,2)=0"));
  }
  void fill(int from, int n) {
    for (int k = from; k < from + n; ++k) {
      ASSERT_TRUE(s->append_blank());
      ASSERT_TRUE(s->replace({}, {{"kod", Value(k)}, {"nazwa", Value("n" + std::to_string(k))}}));
    }
  }
  std::vector<int> walk(const char* tag) {
    EXPECT_TRUE(s->set_order(*s->cur(), std::string_view(tag)));
    std::vector<int> out;
    for (s->go_top(); !s->eof(); s->skip())
      out.push_back(static_cast<int>(s->field({}, "kod")->number()));
    return out;
  }
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_F(CursorTest, ZapEmptiesEveryTagAndTheRefilledCursorIsOrderedByEach) {
  std::uintmax_t size_after_first = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(s->zap());
    EXPECT_TRUE(walk("KOD").empty());
    const int n = round % 3 == 0 ? 0 : 3 + round % 5;  // an empty list now and then
    fill(100 * round, n);
    std::vector<int> up, even;
    for (int k = 100 * round; k < 100 * round + n; ++k) {
      up.push_back(k);
      if (k % 2 == 0) even.push_back(k);
    }
    EXPECT_EQ(walk("KOD"), up);
    EXPECT_EQ(walk("NAZWA"), std::vector<int>(up.rbegin(), up.rend()));
    EXPECT_EQ(walk("PARZ"), even);
    EXPECT_TRUE(s->cur()->indexes->verify()) << cx.errors().last().message;
    ASSERT_TRUE(s->set_order(*s->cur(), "KOD"));
    EXPECT_EQ(s->seek(*s->cur(), Value(100 * round + n - 1)), n > 0);
    // Emptied pages are used again: the file does not grow with the rounds.
    const auto cdx = std::filesystem::path(s->cur()->table->path()).replace_extension(".cdx");
    s->cur()->indexes->flush();
    if (round == 1) size_after_first = std::filesystem::file_size(cdx);
    if (round > 1) {
      EXPECT_LE(std::filesystem::file_size(cdx), size_after_first + 4096);
    }
  }
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

// Rows appended to a cursor wait in memory and go out together; each way of
// reading it (a move, a seek, a filtered scan, COPY TO, the file after
// FLUSH, PACK) finds every row as last replaced, across the point where
// some of them have gone to the file.
TEST_F(CursorTest, EveryWayOfReadingABufferedCursorSeesItsRows) {
  constexpr int kRows = 1500;  // past the rows the count is saved after
  // The KOD of each visible row, in record order, as each path reads it.
  const auto by_moves = [&] {
    EXPECT_TRUE(s->set_order(*s->cur(), 0));
    std::vector<int> out;
    for (s->go_top(); !s->eof(); s->skip())
      out.push_back(static_cast<int>(s->field({}, "kod")->number()));
    return out;
  };
  struct Path {
    const char* name;
    std::function<std::vector<int>()> read;
  };
  const Path paths[] = {
      {"moves", by_moves},
      {"tag order",
       [&] {
         std::vector<int> out;
         EXPECT_TRUE(s->set_order(*s->cur(), "KOD"));
         for (s->go_top(); !s->eof(); s->skip())
           out.push_back(static_cast<int>(s->field({}, "kod")->number()));
         return out;
       }},
      {"filtered scan",
       [&] {
         EXPECT_TRUE(s->set_order(*s->cur(), 0));
         WorkArea& wa = *s->cur();
         s->set_filter(
             wa, [&] { return s->field({}, "nazwa")->text()[0] == 'n'; }, "x");
         std::vector<int> out;
         s->scan(wa, [&] {
           out.push_back(static_cast<int>(s->field({}, "kod")->number()));
           return true;
         });
         s->set_filter(wa, {}, {});
         return out;
       }},
      {"copy to",
       [&] {
         const auto dest = dir / "kopia.dbf";
         EXPECT_TRUE(copy_to(*s, "KUR", dest, {}));
         auto t = Table::open(dest, OpenMode::Shared, cx.errors());
         std::vector<int> out;
         for (uint32_t r = 1; t && t->read(r); ++r)
           out.push_back(static_cast<int>(t->get(0).number()));
         return out;
       }},
      {"file after flush",
       [&] {
         EXPECT_TRUE(s->flush());
         std::ifstream in(s->cur()->table->path(), std::ios::binary);
         const std::string b{std::istreambuf_iterator<char>(in), {}};
         const uint32_t count = get_le32(b.data() + 4), header = get_le16(b.data() + 8),
                        len = get_le16(b.data() + 10);
         EXPECT_EQ(b.size(), header + size_t{count} * len + 1);
         EXPECT_EQ(b.back(), '\x1a');
         std::vector<int> out;
         for (uint32_t r = 0; r < count && header + (r + 1) * len <= b.size(); ++r)
           out.push_back(std::atoi(b.substr(header + r * len + 1, 6).c_str()));
         return out;
       }},
      {"pack",
       [&] {
         EXPECT_TRUE(s->pack());
         EXPECT_EQ(s->reccount(), static_cast<uint32_t>(kRows));
         return by_moves();
       }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(s->zap());
    std::vector<int> want;
    for (int k = 1; k <= kRows; ++k) {
      ASSERT_TRUE(s->append_blank());
      if (k % 7 == 0) continue;  // left blank: kod 0, no name
      ASSERT_TRUE(s->replace({}, {{"kod", Value(k)}, {"nazwa", Value("n" + std::to_string(k))}}));
      // Rows changed again after later rows came: the last value counts.
      if (k % 5 == 0) {
        ASSERT_TRUE(s->go(static_cast<uint32_t>(k - 2)));
        if ((k - 2) % 7 != 0) {
          ASSERT_TRUE(s->replace({}, {{"kod", Value((k - 2) * 10)}}));
        }
      }
    }
    for (int k = 1; k <= kRows; ++k) {
      const bool blank = k % 7 == 0;
      const bool changed = !blank && (k + 2) % 5 == 0 && (k + 2) % 7 != 0 && k + 2 <= kRows;
      if (std::string(p.name) == "filtered scan") {
        if (!blank) want.push_back(changed ? k * 10 : k);
      } else {
        want.push_back(blank ? 0 : changed ? k * 10 : k);
      }
    }
    if (std::string(p.name) == "tag order") std::sort(want.begin(), want.end());
    EXPECT_EQ(s->reccount(), static_cast<uint32_t>(kRows));
    EXPECT_EQ(p.read(), want);
    EXPECT_TRUE(s->cur()->indexes->verify());
  }
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

}  // namespace
}  // namespace qel::store
