// Tags of a compound file: creation order, descriptions kept, replace, drop.
#include "platform/store/cdx/cdx_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "cdx_test_util.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::Entry;
using testing::walk;

class CdxFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<CdxFile> make() { return CdxFile::create(dir_ / "towary.cdx", errors_); }
  std::unique_ptr<CdxFile> reopen(IndexOptions o = {}) {
    return CdxFile::open(dir_ / "towary.cdx", errors_, o);
  }
  static KeyList char_keys(int len, std::vector<std::string> keys) {
    KeyList l(len, ' ');
    uint32_t r = 1;
    for (auto& k : keys) l.add(k, r++);
    return l;
  }
  testkit::TempDir dir_;
  ErrorSink errors_;
};

TEST_F(CdxFileTest, TagsComeBackInCreationOrderWithTheirDescriptions) {
  {
    auto f = make();
    ASSERT_TRUE(f);
    KeyList names = char_keys(20, {"Zenon", "Adam"});
    KeyList nums(8, '\0');
    nums.add(numeric_key(12.5), 1);
    nums.add(numeric_key(-3), 2);
    ASSERT_TRUE(f->add_tag({"nazwa", "UPPER(nazwa)", "", KeyKind::Character, 20}, names));
    ASSERT_TRUE(f->add_tag({"CENA", "cena", "!DELETED()", KeyKind::Numeric, 0, true}, nums));
    ASSERT_TRUE(f->add_tag({"INDEKS", "indeks", "", KeyKind::Character, 20, false, true}, names));
  }
  auto f = reopen();
  ASSERT_TRUE(f);
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0].name, "NAZWA");
  EXPECT_EQ(tags[1].name, "CENA");
  EXPECT_EQ(tags[2].name, "INDEKS");
  EXPECT_EQ(tags[0].key_expr, "UPPER(nazwa)");
  EXPECT_EQ(tags[0].key_len, 20);
  EXPECT_EQ(tags[1].for_expr, "!DELETED()");
  EXPECT_TRUE(tags[1].options & opt::kFor);
  EXPECT_TRUE(tags[1].descending);
  EXPECT_EQ(tags[1].key_len, 8);
  EXPECT_TRUE(tags[2].unique);
  EXPECT_FALSE(tags[0].unique);
  EXPECT_LT(tags[0].header, tags[1].header);
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(CdxFileTest, ReplacingATagKeepsItsPlaceDroppingRemovesIt) {
  auto f = make();
  for (const char* n : {"B", "A", "C"})
    ASSERT_TRUE(f->add_tag({n, n, "", KeyKind::Character, 5}, char_keys(5, {n})));
  ASSERT_TRUE(f->add_tag({"a", "x", "", KeyKind::Character, 5}, char_keys(5, {"q", "p"})));
  ASSERT_TRUE(f->drop_tag("c"));
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "B");
  EXPECT_EQ(tags[1].name, "A");
  EXPECT_EQ(tags[1].key_expr, "x");
  Tag* a = f->tag("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(walk(*a), (std::vector<Entry>{{"p    ", 2}, {"q    ", 1}}));
  ASSERT_TRUE(f->rebuild_tag("b", char_keys(5, {"z", "y"})));
  EXPECT_EQ(f->tags()[0].name, "B");
  EXPECT_EQ(walk(*f->tag("B")), (std::vector<Entry>{{"y    ", 2}, {"z    ", 1}}));
  EXPECT_FALSE(f->tag("C"));
  EXPECT_EQ(errors_.last().number, err::kTagNotFound);
  EXPECT_FALSE(f->drop_tag("C"));
  ASSERT_TRUE(f->drop_all());
  EXPECT_TRUE(f->tags().empty());
  EXPECT_TRUE(a->dropped());
  EXPECT_FALSE(a->insert("x", 1));
  EXPECT_EQ(errors_.last().number, err::kTagNotFound);
  EXPECT_TRUE(f->check());
}

TEST_F(CdxFileTest, BadDescriptionsAreRefused) {
  auto f = make();
  KeyList k5(5, ' ');
  KeyList n8(8, '\0');
  const std::vector<std::pair<TagSpec, const KeyList*>> bad = {
      {{"", "x", "", KeyKind::Character, 5}, &k5},
      {{"ELEVENCHARS", "x", "", KeyKind::Character, 5}, &k5},
      {{"T", "x", "", KeyKind::Character, 0}, &k5},
      {{"T", "x", "", KeyKind::Character, 241}, &k5},
      {{"T", "x", "", KeyKind::Character, 6}, &k5},  // keys of another length
      {{"T", "x", "", KeyKind::Numeric, 4}, &n8},    // not a numeric key length
      {{"T", "x", "", KeyKind::Numeric, 0}, &k5},    // blank-filled keys for a numeric tag
      {{"T", std::string(600, 'x'), "", KeyKind::Character, 5}, &k5},
  };
  for (auto& [spec, keys] : bad) {
    errors_.clear();
    EXPECT_FALSE(f->add_tag(spec, *keys)) << spec.name << " " << spec.key_len;
    EXPECT_EQ(errors_.last().number, err::kBadArgument);
  }
  EXPECT_TRUE(f->tags().empty());
}

TEST_F(CdxFileTest, KindIsBoundByTheCallerAndMustFitTheKeyLength) {
  {
    auto f = make();
    KeyList ints(4, '\0');
    ints.add(integer_key(7), 1);
    ints.add(integer_key(-2), 2);
    ints.add(integer_key(0), 4);  // 80 00 00 00: its zeros are left out as fill
    ASSERT_TRUE(f->add_tag({"ID", "id", "", KeyKind::Integer}, ints));
  }
  auto f = reopen();
  Tag* t = f->tag("id");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->info().kind, KeyKind::Character);
  EXPECT_FALSE(t->set_kind(KeyKind::Numeric));
  EXPECT_EQ(errors_.last().number, err::kIndexMismatch);
  EXPECT_NE(walk(*t)[1].first, integer_key(0));  // read with blanks for fill
  ASSERT_TRUE(t->set_kind(KeyKind::Integer));
  ASSERT_TRUE(t->insert(integer_key(0), 3));
  EXPECT_EQ(
      walk(*t),
      (std::vector<Entry>{
          {integer_key(-2), 2}, {integer_key(0), 3}, {integer_key(0), 4}, {integer_key(7), 1}}));
}

TEST_F(CdxFileTest, ExclusiveChangesReachTheFileOnFlushAndClose) {
  { ASSERT_TRUE(make()); }
  IndexOptions ex;
  ex.exclusive = true;
  {
    auto f = reopen(ex);
    ASSERT_TRUE(f->add_tag({"N", "n", "", KeyKind::Character, 4}, char_keys(4, {"b"})));
    Tag* t = f->tag("N");
    for (uint32_t r = 2; r < 3000; ++r) ASSERT_TRUE(t->insert(std::to_string(r), r));
  }
  auto f = reopen();
  Tag* t = f->tag("N");
  uint64_t n = 0;
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 2999u);
  EXPECT_TRUE(f->check());
}

// The mark of changes held in memory: set by an exclusive handle with its
// first held change, cleared when they are written, left behind by a
// process that ends without writing them (also in the middle of a rebuild).
TEST_F(CdxFileTest, ExclusiveChangesInMemoryMarkTheFileUntilWritten) {
  const std::filesystem::path p = dir_ / "towary.cdx";
  auto marked = [&] { return CdxFile::has_unwritten_mark(p); };
  { ASSERT_TRUE(make()->add_tag({"N", "n", "", KeyKind::Character, 4}, char_keys(4, {"a"}))); }
  IndexOptions ex;
  ex.exclusive = true;
  {
    auto f = reopen(ex);
    EXPECT_FALSE(f->left_unwritten());
    EXPECT_FALSE(marked()) << "opening and reading change nothing";
    Tag* t = f->tag("N");
    {
      CdxFile::Batch b(*f, true);
      ASSERT_TRUE(t->insert("b", 2));
    }
    EXPECT_TRUE(marked());
    ASSERT_TRUE(f->flush());
    EXPECT_FALSE(marked());
    {
      CdxFile::Batch b(*f, true);
      ASSERT_TRUE(t->insert("c", 3));
    }
    EXPECT_TRUE(marked());
  }
  EXPECT_FALSE(marked()) << "closing writes the changes, then clears the mark";
  {
    auto f = reopen();  // a shared handle writes each change before it unlocks
    CdxFile::Batch b(*f, true);
    ASSERT_TRUE(f->tag("N")->insert("d", 4));
  }
  EXPECT_FALSE(marked());

  // Processes that end without closing: after inserts, and after a rebuild.
  const std::function<bool(CdxFile&)> stops[] = {
      [](CdxFile& f) {
        CdxFile::Batch b(f, true);
        return f.tag("N")->insert("e", 5);
      },
      [&](CdxFile& f) {
        TagBuild tb;
        tb.spec = f.tags()[0];
        KeyList keys = char_keys(4, {"x", "y"});
        tb.keys = &keys;
        return f.reindex({tb});
      },
  };
  for (const auto& stop : stops) {
    pid_t pid = fork();
    if (pid == 0) {
      ErrorSink e;
      auto f = CdxFile::open(p, e, ex);
      _exit(f && stop(*f) ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_EQ(WEXITSTATUS(st), 0);
    auto f = reopen();
    ASSERT_TRUE(f) << "the file is whole, whatever it holds";
    EXPECT_TRUE(f->left_unwritten());
    TagBuild tb;
    tb.spec = {"N", "n", "", KeyKind::Character, 4};
    KeyList keys = char_keys(4, {"a"});
    tb.keys = &keys;
    ASSERT_TRUE(f->reindex({tb}));
    EXPECT_FALSE(f->left_unwritten());
    EXPECT_FALSE(marked());
  }
}

TEST_F(CdxFileTest, TwoHandlesInOneProcessSeeEachOther) {
  { ASSERT_TRUE(make()->add_tag({"N", "n", "", KeyKind::Character, 4}, char_keys(4, {"a"}))); }
  auto a = reopen();
  auto b = reopen();
  Tag* ta = a->tag("N");
  Tag* tb = b->tag("N");
  EXPECT_EQ(walk(*tb).size(), 1u);
  {
    CdxFile::Batch batch(*a, true);
    for (uint32_t r = 2; r <= 500; ++r) ASSERT_TRUE(ta->insert(std::to_string(r), r));
  }
  EXPECT_EQ(walk(*tb).size(), 500u);
  ASSERT_TRUE(tb->remove("250", 250));
  Cursor c = ta->cursor();
  ASSERT_TRUE(c.seek("25"));
  EXPECT_EQ(c.recno(), 25u);
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.recno(), 251u);  // 250 went through the other handle
}

TEST_F(CdxFileTest, ReadOnlyFilesRefuseChanges) {
  {
    auto f = make();
    ASSERT_TRUE(f->add_tag({"N", "n", "", KeyKind::Character, 4}, char_keys(4, {"b"})));
  }
  IndexOptions ro;
  ro.read_only = true;
  auto f = reopen(ro);
  ASSERT_TRUE(f);
  Tag* t = f->tag("N");
  EXPECT_EQ(walk(*t).size(), 1u);
  EXPECT_FALSE(t->insert("c", 2));
  EXPECT_EQ(errors_.last().number, err::kReadOnly);
}

TEST_F(CdxFileTest, MissingFileIsReported) {
  EXPECT_FALSE(CdxFile::open(dir_ / "brak.cdx", errors_));
  EXPECT_EQ(errors_.last().number, err::kFileNotFound);
  EXPECT_NE(errors_.last().message.find("brak.cdx'"), std::string::npos);
}

}  // namespace
}  // namespace qel::cdx
