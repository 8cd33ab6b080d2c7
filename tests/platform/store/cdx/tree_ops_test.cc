// Tags with many keys against a sorted model: bulk builds, inserts in
// random order (several tree levels), removals that empty and merge nodes,
// seeks, duplicates, descending order, long and one-byte keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "cdx_test_util.h"
#include "platform/store/cdx/cdx_file.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::Entry;
using testing::insert_removing;
using testing::name_key;
using testing::sort_model;
using testing::walk;
using testing::walk_back;
using testing::wide_now_and_then;

struct Shape {
  const char* name;
  int key_len;
  bool descending;
  uint32_t keys;
  uint32_t distinct;  // keys repeat with this period (duplicates)
};

class TreeOps : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    file_ = CdxFile::create(dir_ / "t.cdx", errors_);
    ASSERT_TRUE(file_);
  }
  std::string key_for(uint32_t n) const {
    return name_key(n % GetParam().distinct, GetParam().key_len);
  }
  Tag* make_tag(const KeyList& keys) {
    TagSpec spec{"T", "k", "", KeyKind::Character, GetParam().key_len, GetParam().descending};
    return file_->add_tag(spec, keys);
  }
  void expect_same(Tag& t, std::vector<Entry> model) {
    sort_model(model, GetParam().descending);
    auto got = walk(t);
    ASSERT_EQ(got.size(), model.size());
    EXPECT_TRUE(got == model);
    EXPECT_TRUE(walk_back(t) == model);
    uint64_t n = 0;
    ASSERT_TRUE(t.count(n));
    EXPECT_EQ(n, model.size());
    EXPECT_TRUE(file_->check());
    EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
  }

  testkit::TempDir dir_;
  ErrorSink errors_;
  std::unique_ptr<CdxFile> file_;
};

TEST_P(TreeOps, BuildInsertRemoveAgainstModel) {
  const Shape& sh = GetParam();
  std::mt19937 rng(42);
  std::vector<uint32_t> recs(sh.keys);
  for (uint32_t i = 0; i < sh.keys; ++i) recs[i] = i + 1;
  std::shuffle(recs.begin(), recs.end(), rng);

  // Half built in one go, the other half inserted one by one in random order.
  const size_t half = recs.size() / 2;
  KeyList keys(sh.key_len, ' ');
  std::vector<Entry> model;
  for (size_t i = 0; i < half; ++i) {
    keys.add(key_for(recs[i]), recs[i]);
    model.emplace_back(key_for(recs[i]), recs[i]);
  }
  Tag* t = make_tag(keys);
  ASSERT_TRUE(t);
  expect_same(*t, model);
  {
    CdxFile::Batch b(*file_, true);
    for (size_t i = half; i < recs.size(); ++i) {
      ASSERT_TRUE(t->insert(key_for(recs[i]), recs[i]));
      model.emplace_back(key_for(recs[i]), recs[i]);
    }
  }
  expect_same(*t, model);

  // Remove two thirds, in another random order.
  std::shuffle(model.begin(), model.end(), rng);
  const size_t keep = model.size() / 3;
  for (size_t i = keep; i < model.size(); ++i)
    ASSERT_TRUE(t->remove(model[i].first, model[i].second)) << i;
  model.resize(keep);
  expect_same(*t, model);

  // Seeks land on the first entry >= the key, by prefix as long as the key given.
  sort_model(model, sh.descending);
  Cursor c = t->cursor();
  for (size_t probe = 0; probe < 200; ++probe) {
    std::string want = key_for(rng() % (sh.keys + 20));
    const size_t n = 1 + rng() % static_cast<size_t>(sh.key_len);
    want.resize(n);
    auto at = std::find_if(model.begin(), model.end(), [&](const Entry& e) {
      const int cmp = e.first.compare(0, n, want);
      return sh.descending ? cmp <= 0 : cmp >= 0;
    });
    const bool on = c.seek(want);
    ASSERT_EQ(on, at != model.end()) << want;
    if (on) {
      EXPECT_EQ(std::string(c.key()), at->first);
      EXPECT_EQ(c.recno(), at->second);
    }
  }

  // And everything out: the tree shrinks back to an empty root leaf.
  for (const Entry& e : model) ASSERT_TRUE(t->remove(e.first, e.second));
  expect_same(*t, {});
  EXPECT_FALSE(c.first());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TreeOps,
                         ::testing::Values(Shape{"names", 20, false, 72000, 72000},
                                           Shape{"names_descending", 20, true, 72000, 72000},
                                           Shape{"many_duplicates", 12, false, 30000, 37},
                                           Shape{"long_keys", 240, false, 3000, 3000},
                                           Shape{"long_keys_descending", 200, true, 2000, 500},
                                           Shape{"one_byte", 1, false, 5000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file's bytes with the header's change counter blanked: two stores that
// wrote the same pages count their changes differently.
std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (out.size() >= 12) out.replace(8, 4, 4, '\0');
  return out;
}

class TagOps : public ::testing::Test {
 protected:
  testkit::TempDir dir_;
  ErrorSink errors_;
};

TEST_F(TagOps, UniqueTagKeepsTheFirstRecordOfEachKey) {
  auto f = CdxFile::create(dir_ / "u.cdx", errors_);
  KeyList keys(4, ' ');
  keys.add("B", 5);
  keys.add("A", 9);
  keys.add("B", 2);
  keys.add("A", 3);
  Tag* t = f->add_tag({"U", "k", "", KeyKind::Character, 4, false, true}, keys);
  ASSERT_TRUE(t);
  EXPECT_EQ(walk(*t), (std::vector<Entry>{{"A   ", 3}, {"B   ", 2}}));
  ASSERT_TRUE(t->insert("A", 1));
  ASSERT_TRUE(t->insert("C", 7));
  ASSERT_TRUE(t->remove("B", 5));  // not in the tag: a unique tag may lack it
  EXPECT_EQ(walk(*t), (std::vector<Entry>{{"A   ", 3}, {"B   ", 2}, {"C   ", 7}}));
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(TagOps, RemovingAnAbsentEntryMeansTheIndexDoesNotFit) {
  auto f = CdxFile::create(dir_ / "m.cdx", errors_);
  KeyList keys(4, ' ');
  keys.add("A", 1);
  Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 4}, keys);
  EXPECT_FALSE(t->remove("A", 2));
  EXPECT_EQ(errors_.last().number, err::kIndexMismatch);
  EXPECT_FALSE(t->insert("A", 0));
  EXPECT_EQ(errors_.last().number, err::kRecordOutOfRange);
}

TEST_F(TagOps, ReplaceMovesAnEntryAndCursorsFollowChanges) {
  auto f = CdxFile::create(dir_ / "r.cdx", errors_);
  KeyList keys(3, ' ');
  for (uint32_t r = 1; r <= 5; ++r) keys.add(std::string(1, char('A' + r)), r);  // B..F
  Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 3}, keys);
  Cursor c = t->cursor();
  ASSERT_TRUE(c.seek("D"));
  EXPECT_EQ(c.recno(), 3u);
  ASSERT_TRUE(t->replace("C", "Z", 2));  // the entry before the cursor moves to the end
  ASSERT_TRUE(t->remove("E", 4));        // the entry after it goes
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.recno(), 5u);  // F
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.recno(), 2u);  // Z
  EXPECT_FALSE(c.next());
  ASSERT_TRUE(c.prev());  // from past the end: the last entry
  EXPECT_EQ(c.recno(), 2u);
  ASSERT_TRUE(t->remove("Z", 2));  // the cursor's own entry goes
  ASSERT_TRUE(c.prev());
  EXPECT_EQ(c.recno(), 5u);
  ASSERT_TRUE(c.seek("D", 3));
  ASSERT_TRUE(c.prev());
  EXPECT_EQ(c.recno(), 1u);  // B
  EXPECT_FALSE(c.prev());
  ASSERT_TRUE(c.next());  // from before the start: the first entry
  EXPECT_EQ(c.recno(), 1u);
}

TEST_F(TagOps, FreedPagesAreUsedAgain) {
  auto f = CdxFile::create(dir_ / "f.cdx", errors_);
  KeyList none(10, ' ');
  Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 10}, none);
  for (uint32_t r = 1; r <= 20000; ++r) ASSERT_TRUE(t->insert(name_key(r, 10), r));
  const auto size = std::filesystem::file_size(dir_ / "f.cdx");
  for (int round = 0; round < 3; ++round) {
    for (uint32_t r = 1; r <= 20000; ++r) ASSERT_TRUE(t->remove(name_key(r, 10), r));
    for (uint32_t r = 1; r <= 20000; ++r) ASSERT_TRUE(t->insert(name_key(r, 10), r));
  }
  EXPECT_LE(std::filesystem::file_size(dir_ / "f.cdx"), size + size / 10);
  EXPECT_TRUE(f->check());
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(TagOps, TinyCachesLoseNothing) {
  // Nodes go to the stored-page cache and out of memory all the time; in
  // exclusive mode changed pages are written only as they leave.
  for (bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive);
    IndexOptions o;
    o.exclusive = exclusive;
    o.cache_nodes = 8;
    o.cache_pages = 16;
    const auto p = dir_ / (exclusive ? "x.cdx" : "s.cdx");
    std::vector<Entry> model;
    {
      auto f = CdxFile::create(p, errors_, o);
      Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 14}, KeyList(14, ' '));
      std::mt19937 rng(7);
      CdxFile::Batch b(*f, true);
      for (uint32_t r = 1; r <= 12000; ++r) {
        const std::string k = name_key(rng() % 5000, 14);
        ASSERT_TRUE(t->insert(k, r));
        model.emplace_back(k, r);
      }
      for (size_t i = 0; i < model.size(); i += 2)
        ASSERT_TRUE(t->remove(model[i].first, model[i].second));
      std::erase_if(model, [&](const Entry& e) { return e.second % 2 == 1; });
    }
    auto f = CdxFile::open(p, errors_);
    sort_model(model);
    EXPECT_TRUE(walk(*f->tag("T")) == model);
    EXPECT_TRUE(f->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Each insert and seek in a session of its own, so that leaves have left the
// decoded cache and most entries go into stored pages in place; with splits,
// new last entries and removals between, in both orders and both modes.
TEST_F(TagOps, InsertsIntoStoredLeavesLoseNothing) {
  for (bool exclusive : {true, false})
    for (bool descending : {false, true}) {
      SCOPED_TRACE(std::to_string(exclusive) + std::to_string(descending));
      IndexOptions o;
      o.exclusive = exclusive;
      o.cache_nodes = 8;
      o.cache_pages = exclusive ? 64 : 100000;
      const auto p = dir_ / ("i" + std::to_string(exclusive) + std::to_string(descending) + ".cdx");
      std::vector<Entry> model;
      {
        auto f = CdxFile::create(p, errors_, o);
        Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 16, descending}, KeyList(16, ' '));
        std::mt19937 rng(11);
        ASSERT_TRUE(insert_removing(
            *t, model, 6000, [&](uint32_t) { return name_key(rng() % 2500, 16); },
            [](uint32_t r) { return wide_now_and_then(r, 1000); }, 7, rng));
        sort_model(model, descending);
        EXPECT_TRUE(walk(*t) == model);
        EXPECT_TRUE(f->check());
        // Seeks, mostly answered from stored leaves too.
        Cursor c = t->cursor();
        for (int probe = 0; probe < 500; ++probe) {
          std::string want = name_key(rng() % 2600, 16);
          want.resize(1 + rng() % 16);
          auto at = std::find_if(model.begin(), model.end(), [&](const Entry& e) {
            const int cmp = e.first.compare(0, want.size(), want);
            return descending ? cmp <= 0 : cmp >= 0;
          });
          ASSERT_EQ(c.seek(want), at != model.end()) << want;
          if (at == model.end()) continue;
          EXPECT_EQ(std::string(c.key()), at->first);
          EXPECT_EQ(c.recno(), at->second);
          // Steps from there go on from the same entry, in the stored leaf
          // and across leaves' ends into the leaves after it.
          for (auto next = at + 1; next != model.end() && next != at + 90; ++next) {
            ASSERT_TRUE(c.next()) << want;
            EXPECT_EQ(std::string(c.key()), next->first);
            EXPECT_EQ(c.recno(), next->second);
          }
        }
      }
      auto f = CdxFile::open(p, errors_);
      EXPECT_TRUE(walk(*f->tag("T")) == model);
      EXPECT_TRUE(f->check());
    }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Seeks in tag order, as a document's goods come, walk on in a stored leaf
// from where the last one stopped: each lands where a search of the model
// does, with the same key sought twice, shorter and longer prefixes, a key
// below the last one, and inserts between (entries before the one found).
TEST_F(TagOps, SeeksInKeyOrderFindWhatAFreshSeekFinds) {
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending);
    IndexOptions o;
    o.cache_nodes = 8;
    o.cache_pages = 64;
    auto f = CdxFile::create(dir_ / ("s" + std::to_string(descending) + ".cdx"), errors_, o);
    Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 8, descending}, KeyList(8, ' '));
    auto num_key = [](uint32_t n) {
      std::string k = std::to_string(n);
      return std::string(8 - k.size(), ' ') + k;
    };
    std::vector<Entry> model;
    for (uint32_t r = 1; r <= 3000; ++r) {
      const std::string k = num_key(r * 3 - r % 2);  // gaps for later inserts, some twice
      ASSERT_TRUE(t->insert(k, r));
      model.emplace_back(k, r);
      if (r % 5 == 0) {
        ASSERT_TRUE(t->insert(k, r + 100000));
        model.emplace_back(k, r + 100000);
      }
    }
    sort_model(model, descending);
    std::mt19937 rng(3);
    Cursor c = t->cursor();
    uint32_t next_rec = 200000;
    auto check = [&](std::string want) {
      auto at = std::find_if(model.begin(), model.end(), [&](const Entry& e) {
        const int cmp = e.first.compare(0, want.size(), want);
        return descending ? cmp <= 0 : cmp >= 0;
      });
      ASSERT_EQ(c.seek(want), at != model.end()) << want;
      if (at == model.end()) return;
      EXPECT_EQ(std::string(c.key()), at->first) << want;
      EXPECT_EQ(c.recno(), at->second) << want;
    };
    for (uint32_t i = 0; i < 3000; ++i) {
      const uint32_t n = descending ? 9000 - i * 3 : i * 3;
      std::string want = num_key(n);
      if (rng() % 4 == 0) want.resize(1 + rng() % 8);
      check(want);
      if (rng() % 6 == 0) check(want);
      if (rng() % 9 == 0) check(num_key(descending ? n + 40 : n > 40 ? n - 40 : 1));
      if (rng() % 7 == 0) {
        // Before the entry the seek found: the ones after it move on.
        const std::string k = num_key(descending ? n + 1 : n - 1);
        ASSERT_TRUE(t->insert(k, ++next_rec));
        model.emplace_back(k, next_rec);
        sort_model(model, descending);
      }
    }
    EXPECT_TRUE(walk(*t) == model);
    EXPECT_TRUE(f->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Writes held back under the table lock, in holds of a few hundred inserts
// as a slice of records makes them, put the very bytes in the file that
// inserts written one by one do: the leaves a hold leaves as pages take
// the next hold's entries in place. Keys come in long runs of equal ones
// (record numbers rising), as an order line's goods do, and scattered; or
// the goods come in turn, so that every hold passes each leaf's runs again
// and its entries go in before the places its earlier ones went.
TEST_F(TagOps, HeldWritesGiveTheBytesOfWritesOneByOne) {
  for (int c = 0; c < 4; ++c) {
    const bool descending = c % 2, in_turn = c / 2;
    SCOPED_TRACE(c);
    IndexOptions o;
    o.exclusive = false;
    const auto one_by_one = dir_ / ("a" + std::to_string(c) + ".cdx");
    const auto held = dir_ / ("b" + std::to_string(c) + ".cdx");
    const TagSpec spec{"T", "k", "", KeyKind::Character, 12, descending};
    std::vector<Entry> model;
    std::mt19937 rng(5);
    for (uint32_t r = 1; r <= 8000; ++r)
      model.emplace_back(name_key(in_turn ? r % 150 : r % 3 ? rng() % 40 : rng() % 4000, 12), r);
    {
      auto a = CdxFile::create(one_by_one, errors_, o);
      auto b = CdxFile::create(held, errors_, o);
      Tag* ta = a->add_tag(spec, KeyList(12, ' '));
      Tag* tb = b->add_tag(spec, KeyList(12, ' '));
      ASSERT_TRUE(ta && tb);
      for (const Entry& e : model) ASSERT_TRUE(ta->insert(e.first, e.second));
      b->set_table_locked(true);
      for (size_t i = 0; i < model.size(); i += 700) {
        ASSERT_TRUE(b->defer_writes(true));
        ASSERT_TRUE(b->deferring());
        for (size_t j = i; j < std::min(model.size(), i + 700); ++j)
          ASSERT_TRUE(tb->insert(model[j].first, model[j].second));
        ASSERT_TRUE(b->defer_writes(false));
      }
      b->set_table_locked(false);
    }
    const std::string want = file_bytes(one_by_one);
    ASSERT_GT(want.size(), 60u * kPageSize);  // three levels
    EXPECT_TRUE(file_bytes(held) == want) << "the held file differs";
    auto f = CdxFile::open(held, errors_);
    sort_model(model, descending);
    EXPECT_TRUE(walk(*f->tag("T")) == model);
    EXPECT_TRUE(f->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// A store that keeps the pages it wrote puts each next insert into them:
// the file holds the very bytes of a store that reads every page afresh.
// Keys rise (each a new last entry, its parents' keys changed), repeat in
// runs, scatter, and record numbers cross a width of the leaves' entries.
std::string rising_key(uint32_t n) {
  std::string k = std::to_string(100000 + n);
  k.resize(12, ' ');
  return k;
}

TEST_F(TagOps, PagesKeptFromTheLastWriteGiveTheBytesOfAFreshStore) {
  struct Case {
    const char* what;
    bool descending;
    uint32_t first_rec;
    std::string (*key)(uint32_t n, uint32_t r);
  };
  const Case cases[] = {
      {"rising", false, 1, [](uint32_t n, uint32_t) { return rising_key(n); }},
      {"rising, descending", true, 1, [](uint32_t n, uint32_t) { return rising_key(n); }},
      {"runs", false, 1, [](uint32_t n, uint32_t) { return name_key(n / 40, 12); }},
      {"scattered", false, 1, [](uint32_t, uint32_t r) { return name_key(r % 500, 12); }},
      {"wider records", false, 65000, [](uint32_t n, uint32_t) { return name_key(n % 7, 12); }},
  };
  IndexOptions o;
  o.exclusive = false;
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto kept = dir_ / ("k" + std::to_string(at) + ".cdx");
    const auto fresh = dir_ / ("f" + std::to_string(at++) + ".cdx");
    const TagSpec spec{"T", "k", "", KeyKind::Character, 12, c.descending};
    std::mt19937 rng(9);
    {
      auto a = CdxFile::create(kept, errors_, o);
      ASSERT_TRUE(a->add_tag(spec, KeyList(12, ' ')));
      ASSERT_TRUE(CdxFile::create(fresh, errors_, o)->add_tag(spec, KeyList(12, ' ')));
      for (uint32_t n = 0; n < 1500; ++n) {
        const uint32_t rec = c.first_rec + n;
        const std::string key = c.key(n, static_cast<uint32_t>(rng()));
        ASSERT_TRUE(a->tag("T")->insert(key, rec));
        ASSERT_TRUE(CdxFile::open(fresh, errors_, o)->tag("T")->insert(key, rec));
      }
    }
    const std::string want = file_bytes(fresh);
    ASSERT_GT(want.size(), 12u * kPageSize);  // two levels at least
    EXPECT_TRUE(file_bytes(kept) == want) << "the kept pages' file differs";
    EXPECT_TRUE(CdxFile::open(kept, errors_)->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Most new entries sort past a node's last one; those that sort just
// before it (the same key with a lower record number, the same key in a
// descending tag) must still go where a search puts them. Keys longer than
// the tag's are cut, shorter ones filled, as before.
TEST_F(TagOps, EntriesAtAndJustBeforeTheEndGoInTagOrder) {
  struct Case {
    const char* what;
    bool descending;
    std::string (*key)(uint32_t n);
    uint32_t (*rec)(uint32_t n);
  };
  const Case cases[] = {
      {"rising keys", false, [](uint32_t n) { return rising_key(n); },
       [](uint32_t n) { return n + 1; }},
      {"one key, rising records", false, [](uint32_t) { return std::string("K"); },
       [](uint32_t n) { return n + 1; }},
      {"one key, falling records", false, [](uint32_t) { return std::string("K"); },
       [](uint32_t n) { return 5000 - n; }},
      {"pairs: past the end, then just before it", false,
       [](uint32_t n) { return rising_key(n / 2); },
       [](uint32_t n) { return n % 2 ? 9000 - n : 9000 + n; }},
      {"rising keys, descending", true, [](uint32_t n) { return rising_key(n); },
       [](uint32_t n) { return n + 1; }},
      {"falling keys, descending", true, [](uint32_t n) { return rising_key(4000 - n); },
       [](uint32_t n) { return n + 1; }},
      {"one key, descending", true, [](uint32_t) { return std::string("K"); },
       [](uint32_t n) { return n % 3 ? n + 1 : 8000 - n; }},
      {"keys past the length, cut", false,
       [](uint32_t n) { return rising_key(n) + "tail" + std::to_string(n % 10); },
       [](uint32_t n) { return n + 1; }},
  };
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = CdxFile::create(dir_ / ("e" + std::to_string(at++) + ".cdx"), errors_);
    Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 12, c.descending}, KeyList(12, ' '));
    ASSERT_TRUE(t);
    std::vector<Entry> model;
    for (uint32_t n = 0; n < 3000; ++n) {
      const std::string k = c.key(n);
      ASSERT_TRUE(t->insert(k, c.rec(n)));
      std::string cut = k.substr(0, 12);
      cut.resize(12, ' ');
      model.emplace_back(cut, c.rec(n));
    }
    sort_model(model, c.descending);
    EXPECT_TRUE(walk(*t) == model);
    EXPECT_TRUE(f->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// An insert goes down the way the last one into the same tag went while
// that way still leads to the leaf a descent would reach: the file holds
// the very bytes of a store that descends afresh for each insert, with the
// tag's inserts between those into another tag of the file, between
// removals, and between inserts through another handle.
TEST_F(TagOps, InsertsDownTheLastWayGiveTheBytesOfAFreshDescent) {
  struct Op {
    int handle;  // 0 the kept one, 1 another
    const char* tag;
    bool remove;
    std::string key;
    uint32_t rec;
  };
  struct Case {
    const char* what;
    bool descending;
    std::vector<Op> (*ops)();
  };
  const Case cases[] = {
      {"two tags taking turns", false,
       [] {
         std::vector<Op> ops;
         for (uint32_t n = 0; n < 2500; ++n) {
           ops.push_back({0, "A", false, rising_key(n), n + 1});
           ops.push_back({0, "B", false, name_key(n / 30 + (n % 3) * 50, 12), n + 1});
         }
         return ops;
       }},
      {"into the middle in key order, descending", true,
       [] {
         std::vector<Op> ops;
         for (uint32_t n = 0; n < 3000; ++n)
           ops.push_back({0, "A", false, rising_key(n % 600 * 5 + n / 600), n + 1});
         return ops;
       }},
      {"removals between", false,
       [] {
         std::vector<Op> ops;
         for (uint32_t n = 0; n < 3000; ++n) {
           ops.push_back({0, "A", false, rising_key(n / 2), n + 1});
           if (n % 7 == 6) ops.push_back({0, "A", true, rising_key((n - 6) / 2), n - 5});
         }
         return ops;
       }},
      {"another handle between", false,
       [] {
         std::vector<Op> ops;
         for (uint32_t n = 0; n < 3000; ++n)
           ops.push_back({n % 50 == 49 ? 1 : 0, "A", false, rising_key(n / 3), n + 1});
         return ops;
       }},
  };
  IndexOptions o;
  o.exclusive = false;
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto kept = dir_ / ("w" + std::to_string(at) + ".cdx");
    const auto fresh = dir_ / ("d" + std::to_string(at++) + ".cdx");
    for (const auto& p : {kept, fresh}) {
      auto f = CdxFile::create(p, errors_, o);
      for (const char* name : {"A", "B"})
        ASSERT_TRUE(f->add_tag({name, "k", "", KeyKind::Character, 12, c.descending},
                               KeyList(12, ' ')));
    }
    const std::vector<Op> ops = c.ops();
    {
      std::unique_ptr<CdxFile> handles[] = {CdxFile::open(kept, errors_, o),
                                            CdxFile::open(kept, errors_, o)};
      for (const Op& op : ops) {
        Tag* t = handles[op.handle]->tag(op.tag);
        ASSERT_TRUE(op.remove ? t->remove(op.key, op.rec) : t->insert(op.key, op.rec));
        auto f = CdxFile::open(fresh, errors_, o);
        t = f->tag(op.tag);
        ASSERT_TRUE(op.remove ? t->remove(op.key, op.rec) : t->insert(op.key, op.rec));
      }
    }
    const std::string want = file_bytes(fresh);
    ASSERT_GT(want.size(), 20u * kPageSize);  // two levels at least
    EXPECT_TRUE(file_bytes(kept) == want) << "the file of the ways kept differs";
    EXPECT_TRUE(CdxFile::open(kept, errors_)->check());
  }
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

TEST_F(TagOps, AppendsInKeyOrderFillNodes) {
  // Numbers appended in order, as record-number or date tags grow: the
  // tree should come out about as small as a bulk build of the same keys.
  auto f = CdxFile::create(dir_ / "a.cdx", errors_);
  KeyList none(8, '\0'), all(8, '\0');
  Tag* t = f->add_tag({"T", "k", "", KeyKind::Numeric}, none);
  ASSERT_TRUE(t->set_kind(KeyKind::Numeric));
  for (uint32_t r = 1; r <= 50000; ++r) {
    ASSERT_TRUE(t->insert(numeric_key(r * 1.5), r));
    all.add(numeric_key(r * 1.5), r);
  }
  const auto grown = std::filesystem::file_size(dir_ / "a.cdx");
  auto g = CdxFile::create(dir_ / "b.cdx", errors_);
  ASSERT_TRUE(g->add_tag({"T", "k", "", KeyKind::Numeric}, all));
  EXPECT_LE(grown, std::filesystem::file_size(dir_ / "b.cdx") * 11 / 10);
  EXPECT_TRUE(f->check());
}

}  // namespace
}  // namespace qel::cdx
