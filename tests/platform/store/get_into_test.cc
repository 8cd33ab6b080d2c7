// A field of the loaded record read into a value that holds something
// already gives what get() gives, memos and nulls too, and a text read
// into a value with room keeps that room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

TEST(GetInto, GivesWhatGetGivesForEveryFieldWhateverTheValueHeld) {
  testkit::TempDir dir;
  ErrorSink errors;
  auto t = Table::create(dir.path() / "t.dbf",
                         {{"KOD", 'C', 8, 0},
                          {"NAZWA", 'C', 20, 0, 0x02},
                          {"ILOSC", 'N', 10, 3},
                          {"DATA", 'D', 8, 0},
                          {"JEST", 'L', 1, 0},
                          {"OPIS", 'M', 4, 0},
                          {"NR", 'I', 4, 0}},
                         errors);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->replace({{0, Value("A1")},
                          {1, Value("Żółw")},
                          {2, Value(12.5, 3)},
                          {3, Value(*Date::from_ymd(2024, 2, 29))},
                          {4, Value(true)},
                          {5, Value("długi opis")},
                          {6, Value(7)}}));
  ASSERT_TRUE(t->append_blank());  // blank, its nullable text null
  ASSERT_TRUE(t->replace({{1, Value()}}));
  const std::vector<Value> held = {Value(), Value(std::string(64, 'x')), Value(3.25, 2),
                                   Value(false), Value(*Date::from_ymd(1999, 1, 1))};
  for (uint32_t r = 1; r <= 2; ++r) {
    ASSERT_TRUE(t->read(r));
    for (int f = -1; f <= static_cast<int>(t->fields().size()); ++f)
      for (const Value& h : held) {
        SCOPED_TRACE(std::to_string(r) + "/" + std::to_string(f));
        Value v = h;
        t->get_into(f, v);
        const Value want = t->get(f);
        EXPECT_EQ(v.kind(), want.kind());
        EXPECT_EQ(v.is_null(), want.is_null());
        if (want.is_text()) {
          EXPECT_EQ(v.text(), want.text());
        } else if (want.is_number()) {
          EXPECT_EQ(v.number(), want.number());
        } else if (want.is_date()) {
          EXPECT_EQ(v.date(), want.date());
        } else if (want.is_logical()) {
          EXPECT_EQ(v.logical(), want.logical());
        }
      }
  }
  // Row after row into one value: its text keeps the room it had.
  Value v(std::string(64, 'x'));
  ASSERT_TRUE(t->read(1));
  t->get_into(0, v);
  const size_t room = v.text().capacity();
  EXPECT_GE(room, 64u);
  ASSERT_TRUE(t->read(2));
  t->get_into(0, v);
  EXPECT_EQ(v.text(), std::string(8, ' '));
  EXPECT_EQ(v.text().capacity(), room);
  EXPECT_EQ(errors.count(), 0);
}

}  // namespace
}  // namespace qel::store
