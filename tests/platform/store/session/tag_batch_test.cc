// Several tags built from one read of the table (the sorts side by side)
// write the file that building them one by one writes, and a tag whose key
// cannot be worked out stops the batch where it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../workers/keyed_record.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/store/store_errors.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

using testing::keyed_record;

// Builds index tags over generated tables and compares the resulting files byte for byte. The
// fixture fills one table per context and hands back an empty index set; the tests create tags on
// it singly, as a batch or by reindexing, and close the session before reading the file from disk.
// The last two tests cover a batch that fails midway and one refused for lack of exclusive use.
cdx::TagSpec spec(const char* name, const char* key, const char* for_expr = "",
                  bool descending = false, bool unique = false) {
  cdx::TagSpec s;
  s.name = name;
  s.key_expr = key;
  s.for_expr = for_expr;
  s.descending = descending;
  s.unique = unique;
  return s;
}

// Every kind of tag: numeric, text, joined keys, FOR, descending, unique
// (dates repeat every 3,000 records).
std::vector<cdx::TagSpec> mixed_tags() {
  return {spec("KOD", "kod"),
          spec("NAZWA", "UPPER(nazwa)"),
          spec("DATA", "DTOS(data)+STR(kod,7)"),
          spec("DUZE", "nazwa", "kod > 2500"),
          spec("WSTECZ", "STR(kod,7)", "", true),
          spec("DZIEN", "DTOS(data)", "", false, true),
          spec("DATAN", "data")};
}

// A file that cannot be opened gives an empty string, so two missing files would compare equal.
std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TagBatch : public ::testing::Test {
 protected:
  // A table of `n` keyed records in its own folder, open exclusively.
  IndexSet& table(testkit::TempDir& dir, Context& cx, uint32_t n) {
    cx.set_data_dir(dir.path());
    // The context's address picks which session pointer is set; the other stays null until its own
    // table is built.
    Session& s = attach_session(cx);
    (&cx == &one ? one_s : batch_s) = &s;
    EXPECT_TRUE(s.create("towary", testing::keyed_structure(), "TOWARY"));
    for (uint32_t r = 1; r <= n; ++r)
      EXPECT_TRUE(s.append_blank() && s.replace({}, keyed_record(r)));
    WorkArea& wa = *s.cur();
    // The work area owns the set, so the returned reference lasts only as long as wa.indexes holds
    // it.
    wa.indexes = std::make_unique<IndexSet>(cx, *wa.table, wa.alias);
    return *wa.indexes;
  }

  // Declared before the contexts, so the folders are destroyed after them.
  testkit::TempDir one_dir, batch_dir;
  Context one{std::make_shared<TestClock>()};
  Context batch{std::make_shared<TestClock>()};
  Session* one_s = nullptr;
  Session* batch_s = nullptr;
};

TEST_F(TagBatch, WritesTheFileThatTagsBuiltOneByOneWrite) {
  const auto tags = mixed_tags();
  // With 4,000 records and dates repeating every 3,000, the last 1,000 give the unique tag DZIEN
  // duplicate keys.
  IndexSet& a = table(one_dir, one, 4000);
  for (const cdx::TagSpec& t : tags)
    ASSERT_TRUE(a.create_tag(t.name, t.key_expr, t.for_expr, t.descending, t.unique));
  IndexSet& b = table(batch_dir, batch, 4000);
  std::vector<size_t> told;
  size_t made = 0;
  ASSERT_TRUE(b.create_tags(tags, made, true, [&](size_t i) { told.push_back(i); }));
  EXPECT_EQ(made, tags.size());
  // The callback hears each index twice: one pass runs over all seven tags, then a second pass
  // starts again at 0.
  EXPECT_EQ(told, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b.count(), static_cast<int>(tags.size()));
  EXPECT_TRUE(b.verify());
  (*one_s).close_all();
  (*batch_s).close_all();
  const std::string built = bytes_of(one_dir / "towary.cdx");
  // Guards the comparison below against passing on two empty or nearly empty files.
  ASSERT_GT(built.size(), 10'000u);
  EXPECT_TRUE(built == bytes_of(batch_dir / "towary.cdx"));
}

TEST_F(TagBatch, ReindexWritesWhatAFreshBuildWrites) {
  const auto tags = mixed_tags();
  IndexSet& a = table(one_dir, one, 3500);
  size_t made = 0;
  ASSERT_TRUE(a.create_tags(tags, made));
  (*one_s).close_all();
  // Taken before the reindex, which rewrites this same file.
  const std::string built = bytes_of(one_dir / "towary.cdx");
  UseOptions ex;
  ex.mode = OpenMode::Exclusive;
  Session& s = (*one_s);
  ASSERT_TRUE(s.use("towary", ex));
  ASSERT_TRUE(s.reindex(*s.cur()));
  EXPECT_TRUE(s.cur()->indexes->verify());
  s.close_all();
  EXPECT_TRUE(built == bytes_of(one_dir / "towary.cdx"));
}

TEST_F(TagBatch, AKeyThatCannotBeWorkedOutStopsTheBatchThere) {
  IndexSet& b = table(batch_dir, batch, 500);
  std::vector<size_t> told;
  size_t made = 0;
  // Errors are counted from here, so earlier ones cannot satisfy the check below.
  const int errors = batch.errors().count();
  EXPECT_FALSE(b.create_tags({spec("KOD", "kod"), spec("ZLY", "brak_pola"), spec("NAZWA", "nazwa")},
                             made, true, [&](size_t i) { told.push_back(i); }));
  EXPECT_EQ(made, 1u);
  EXPECT_GT(batch.errors().count(), errors);
  // The first pass stops at tag 1, the second covers just tag 0, and tag 2 is never reached.
  EXPECT_EQ(told, (std::vector<size_t>{0, 1, 0}));
  EXPECT_EQ(b.count(), 1);
  EXPECT_EQ(b.number_of("KOD"), 1);
  EXPECT_TRUE(b.verify());
}

TEST_F(TagBatch, NeedsExclusiveUse) {
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(batch_dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create("towary", testing::keyed_structure(), "TOWARY"));
  // The table is closed and opened again with default options, because create leaves it in
  // exclusive use.
  s.close_all();
  ASSERT_TRUE(s.use("towary", UseOptions{}));
  WorkArea& wa = *s.cur();
  IndexSet ix(cx, *wa.table, wa.alias);
  size_t made = 0;
  EXPECT_FALSE(ix.create_tags({spec("KOD", "kod")}, made));
  EXPECT_EQ(cx.errors().last().number, err::kAccessDenied);
  // The refusal must come before any index file is created.
  EXPECT_FALSE(std::filesystem::exists(batch_dir / "towary.cdx"));
}

}  // namespace
}  // namespace qel::store
