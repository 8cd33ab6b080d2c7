// A shared table "shared" of records with three tags (TA on A, TB on B, TC
// on C), where a whole record holds B = STR(A, 10) and C = -A: a writer that
// sets all three from one number and is killed shows as a record holding
// parts of two changes, or as a tag that misses a record.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::store::testing {

inline void make_three_tag_table(Context& cx, int records) {
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create("shared", {{"A", 'N', 8, 0}, {"B", 'C', 10, 0}, {"C", 'N', 8, 0}}, "T"));
  for (int i = 0; i < records; ++i) {
    ASSERT_TRUE(s.append_blank());
    ASSERT_TRUE(s.replace("", {{"B", Value("         0")}}));
  }
  WorkArea& wa = *s.cur();
  ASSERT_TRUE(s.index_on(wa, "TA", "a") && s.index_on(wa, "TB", "b") && s.index_on(wa, "TC", "c"));
  s.close_all();
}

// Opens the table as the next station would and checks every record and tag.
inline void expect_whole_and_indexed(const std::filesystem::path& dir, int records) {
  Context next;
  next.set_data_dir(dir);
  Session& s = attach_session(next);
  ASSERT_TRUE(s.use("shared")) << next.errors().last().message;
  WorkArea& wa = *s.cur();
  ASSERT_EQ(s.reccount(), static_cast<uint32_t>(records));
  for (uint32_t r = 1; r <= static_cast<uint32_t>(records); ++r) {
    ASSERT_TRUE(s.go(r));
    const double a = s.field("", "A")->number();
    char b[16];
    std::snprintf(b, sizeof b, "%10d", static_cast<int>(a));
    ASSERT_EQ(s.field("", "B")->text(), b) << r;
    ASSERT_EQ(s.field("", "C")->number(), -a) << r;
    for (int tag = 1; tag <= 3; ++tag) {
      const char* name = tag == 1 ? "A" : tag == 2 ? "B" : "C";
      ASSERT_TRUE(s.set_order(wa, tag));
      const Value key = *s.field("", name);
      // Among the entries with the record's key, one is the record's.
      auto same = [&](const Value& v) {
        return key.is_text() ? v.text() == key.text() : v.number() == key.number();
      };
      bool seen = false;
      for (s.seek(wa, key); !s.eof() && same(*s.field("", name)); s.skip())
        seen = seen || s.recno() == r;
      EXPECT_TRUE(seen) << "record " << r << " tag " << name;
      ASSERT_TRUE(s.set_order(wa, 0));
      ASSERT_TRUE(s.go(r));
    }
  }
  for (int tag = 1; tag <= 3; ++tag) {  // one entry per record, in key order
    ASSERT_TRUE(s.set_order(wa, tag));
    std::set<uint32_t> recs;
    for (s.go_top(); !s.eof(); s.skip()) recs.insert(s.recno());
    EXPECT_EQ(recs.size(), static_cast<size_t>(records)) << tag;
  }
}

}  // namespace qel::store::testing
