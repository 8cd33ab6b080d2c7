// Sorted runs entered into a tree much larger than the decoded-node cache:
// most leaves take their entries as stored pages, in place. The file must
// come out byte for byte as when every leaf is decoded, and hold the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cdx_test_util.h"
#include "platform/store/cdx/cdx_file.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::Entry;
using testing::insert_batch;
using testing::insert_removing;
using testing::name_key;
using testing::sort_model;
using testing::walk;
using testing::wide_now_and_then;

TEST(InsertRun, StoredLeavesTakeRunsAsDecodedOnesDo) {
  testkit::TempDir dir;
  ErrorSink errors;
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending);
    std::string files[2];
    std::vector<Entry> model;
    for (int tiny = 0; tiny < 2; ++tiny) {
      IndexOptions o;
      o.exclusive = true;
      if (tiny) {
        o.cache_nodes = 8;
        o.cache_pages = 64;
      }
      const auto p = dir / ("r" + std::to_string(descending) + std::to_string(tiny) + ".cdx");
      {
        auto f = CdxFile::create(p, errors, o);
        ASSERT_TRUE(f);
        Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, 16, descending}, KeyList(16, ' '));
        ASSERT_TRUE(t);
        std::mt19937 rng(5);
        model.clear();
        uint32_t rec = 0;
        // Runs of a few keys to a few thousand: one or many entries per leaf,
        // splits, new last entries and record numbers past 65535.
        for (size_t run : {1u, 3u, 40u, 700u, 2500u, 9u, 3000u, 1u, 1200u}) {
          std::vector<Entry> batch;
          for (size_t i = 0; i < run; ++i) {
            ++rec;
            const uint32_t r = rec % 900 == 0 ? 70000 + rec : rec;
            batch.emplace_back(name_key(rng() % 4000, 16), r);
          }
          sort_model(batch, descending);
          TagSession s(*t, true, "INSERT");
          ASSERT_TRUE(s.ok());
          ASSERT_TRUE(insert_batch(*t, batch));
          model.insert(model.end(), batch.begin(), batch.end());
        }
        sort_model(model, descending);
        EXPECT_TRUE(walk(*t) == model);
        EXPECT_TRUE(f->check());
      }
      auto f = CdxFile::open(p, errors);
      ASSERT_TRUE(f);
      EXPECT_TRUE(walk(*f->tag("T")) == model);
      EXPECT_TRUE(f->check());
      f.reset();
      files[tiny] = testkit::read_file(p);
    }
    EXPECT_TRUE(files[0] == files[1]);
  }
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

// Keys one at a time as new records bring them, into a tree whose leaves
// stay stored: each goes in after the entry that went into its leaf last,
// found without reading the leaf from its start and often without a
// descent. The file must come out as when every leaf is decoded.
TEST(InsertRun, EntriesAfterTheLastInTheirLeafGiveTheBytesOfDecodedLeaves) {
  struct Case {
    const char* what;
    // The key of the n-th insert (record n).
    std::string (*key)(uint32_t n);
    bool removes;  // every 9th insert also removes an entry: leaves decoded between
  };
  const Case cases[] = {
      {"a goods' lines: each at the end of its goods' run",
       [](uint32_t n) { return name_key(n % 200, 16); }, false},
      {"an order's goods ascending within its customer",
       [](uint32_t n) { return name_key(n / 10 % 50, 8) + name_key(n % 10 * 7 + n % 3, 8); },
       false},
      {"keys falling within a leaf: each before the last",
       [](uint32_t n) { return name_key(n % 40, 8) + name_key(9999 - n / 40, 8); }, false},
      {"a goods' lines with removals between", [](uint32_t n) { return name_key(n % 150, 16); },
       true},
  };
  testkit::TempDir dir;
  ErrorSink errors;
  int file = 0;
  for (const Case& c : cases)
    for (bool shared : {false, true})
      for (bool descending : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (shared ? " shared" : " exclusive") +
                     (descending ? " descending" : ""));
        std::string bytes[2];
        std::vector<Entry> model;
        for (int stored = 0; stored < 2; ++stored) {
          IndexOptions o;
          o.exclusive = !shared;
          if (stored) {
            o.cache_nodes = 8;
            o.cache_pages = shared ? 100000 : 64;
          }
          const auto p = dir / ("e" + std::to_string(file++) + ".cdx");
          model.clear();
          {
            auto f = CdxFile::create(p, errors, o);
            ASSERT_TRUE(f);
            Tag* t =
                f->add_tag({"T", "k", "", KeyKind::Character, 16, descending}, KeyList(16, ' '));
            ASSERT_TRUE(t);
            std::mt19937 rng(3);
            ASSERT_TRUE(insert_removing(
                *t, model, 12000, [&](uint32_t n) { return c.key(n); },
                [](uint32_t n) { return wide_now_and_then(n, 2500); }, c.removes ? 9 : 0, rng));
            sort_model(model, descending);
            EXPECT_TRUE(walk(*t) == model);
            EXPECT_TRUE(f->check());
          }
          bytes[stored] = testkit::read_file(p);
        }
        EXPECT_TRUE(bytes[0] == bytes[1]);
      }
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

}  // namespace
}  // namespace qel::cdx
