// A session's own cursor: emptied and filled again many times (a picker's
// list, a result table). Its tags are emptied where they lie, and whatever
// way it is read its rows are there.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace qel::store
