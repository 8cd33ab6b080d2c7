// Tags built under exclusive use read the records from the file in long runs,
// not through the handle: what they hold must be what a walk through the
// handle finds. Each built file is judged by a shared handle of another
// session, which reads record by record.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

cdx::TagSpec tag_of(const char* name, const char* key, const char* for_expr = "",
                    bool descending = false) {
  cdx::TagSpec s;
  s.name = name;
  s.key_expr = key;
  s.for_expr = for_expr;
  s.descending = descending;
  return s;
}

// About 1 kB a record, so that a thousand records fill more than one run.
Structure wide_structure() {
  return {{"KOD", 'N', 7, 0},     {"OPIS", 'C', 250, 0}, {"UWAGI1", 'C', 250, 0},
          {"UWAGI2", 'C', 20, 0}, {"NAZWA", 'C', 40, 0}, {"UWAGI3", 'C', 250, 0}};
}

std::string name_of(uint32_t r) {
  return "Poz " + std::to_string((r * 7919u) % 100003u) + "/" + std::to_string(r);
}

struct Case {
  const char* what;
  uint32_t records;
  bool last_left_blank;  // the last record appended and nothing written to it
};

class RebuildWalk : public ::testing::TestWithParam<Case> {};

TEST_P(RebuildWalk, TagsHoldWhatTheRecordsSay) {
  const Case c = GetParam();
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create("szerokie", wide_structure(), "SZEROKIE"));
  for (uint32_t r = 1; r <= c.records; ++r) {
    ASSERT_TRUE(s.append_blank());
    if (c.last_left_blank && r == c.records) break;
    ASSERT_TRUE(s.replace({}, {{"kod", Value(static_cast<int>(r))},
                               {"nazwa", Value(name_of(r))},
                               {"uwagi2", Value("u" + std::to_string(r % 97))}}));
  }
  WorkArea& wa = *s.cur();
  wa.indexes = std::make_unique<IndexSet>(cx, *wa.table, wa.alias);
  const std::vector<cdx::TagSpec> tags = {tag_of("KOD", "kod"), tag_of("NAZWA", "UPPER(nazwa)"),
                                          tag_of("UWAGI", "uwagi2+STR(kod,7)", "kod > 300"),
                                          tag_of("WSTECZ", "STR(kod,7)", "", true)};
  size_t made = 0;
  ASSERT_TRUE(wa.indexes->create_tags(tags, made, true));
  EXPECT_EQ(made, tags.size());
  s.close_all();

  Context other{std::make_shared<TestClock>()};
  other.set_data_dir(dir.path());
  Session& o = attach_session(other);
  ASSERT_TRUE(o.use("szerokie", UseOptions{}));
  ASSERT_NE(o.cur()->indexes, nullptr);
  EXPECT_EQ(o.cur()->indexes->count(), static_cast<int>(tags.size()));
  EXPECT_TRUE(o.cur()->indexes->verify());
  o.close_all();
}

INSTANTIATE_TEST_SUITE_P(Tables, RebuildWalk,
                         ::testing::Values(Case{"one_record", 1, false},
                                           Case{"within_one_run", 300, false},
                                           Case{"over_several_runs", 2600, false},
                                           Case{"last_record_not_yet_written", 2600, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qel::store
