// Pages that leave the caches are read from a shared mapping of the index,
// and in exclusive use written into it. The file must come out byte for
// byte as when every page goes through the file handle, a shared reader
// must see another process's changes as a read of the file would, and a
// file cut short under the mapping must be reported, never bring the
// process down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "cdx_test_util.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/cdx/index_errors.h"
#include "platform/store/os/os_file.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::Entry;
using testing::insert_batch;
using testing::sort_model;
using testing::walk;

constexpr int kKeyLen = 40;

// Keys of little shared head, so that leaves hold few and the file grows
// well past the room the first mapping leaves.
std::string loose_key(std::mt19937& rng) {
  std::string k(kKeyLen, ' ');
  for (int i = 0; i < 24; ++i) k[static_cast<size_t>(i)] = static_cast<char>('A' + rng() % 26);
  return k;
}

IndexOptions tiny(bool map) {
  IndexOptions o;
  o.exclusive = true;
  o.cache_nodes = 8;
  o.cache_pages = 64;
  o.map_pages = map;
  return o;
}

bool coherent(const std::filesystem::path& p) {
  store::OsFile f;
  return f.open(p, store::OsFile::Access::Read) == store::OsFile::OpenResult::Ok &&
         f.maps_coherently();
}

bool insert(Tag& t, const std::string& key, uint32_t rec) {
  TagSession s(t, true, "INSERT");
  return s.ok() && t.tree().insert(reinterpret_cast<const uint8_t*>(key.data()), rec);
}

TEST(PageMap, TheFileIsTheOneWrittenWithoutTheMapping) {
  testkit::TempDir dir;
  ErrorSink errors;
  std::string files[2];
  std::vector<Entry> model;
  for (int map = 0; map < 2; ++map) {
    SCOPED_TRACE(map);
    const auto p = dir / ("m" + std::to_string(map) + ".cdx");
    std::mt19937 rng(11);
    model.clear();
    {
      // Built by single keys and runs: splits, pages leaving the tiny caches
      // and coming back, growth past the end by the file handle.
      auto f = CdxFile::create(p, errors, tiny(map));
      ASSERT_TRUE(f);
      Tag* t =
          f->add_tag({"T", "k", "", KeyKind::Character, kKeyLen, false}, KeyList(kKeyLen, ' '));
      ASSERT_TRUE(t);
      EXPECT_EQ(t->store().pages_mapped(), map && coherent(p));
      uint32_t rec = 0;
      for (int i = 0; i < 3000; ++i) {
        model.emplace_back(loose_key(rng), ++rec);
        ASSERT_TRUE(insert(*t, model.back().first, rec));
      }
      for (size_t run : {15000u, 1u, 30000u, 300u}) {
        std::vector<Entry> batch;
        for (size_t i = 0; i < run; ++i) batch.emplace_back(loose_key(rng), ++rec);
        sort_model(batch);
        TagSession s(*t, true, "INSERT");
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(insert_batch(*t, batch));
        model.insert(model.end(), batch.begin(), batch.end());
      }
      ASSERT_TRUE(f->flush());
    }
    ASSERT_GT(std::filesystem::file_size(p), uint64_t{2} << 20);
    {
      // Opened again: removals free pages, and new keys take them back.
      auto f = CdxFile::open(p, errors, tiny(map));
      ASSERT_TRUE(f);
      Tag* t = f->tag("T");
      ASSERT_TRUE(t);
      for (size_t i = 0; i < model.size(); i += 3) {
        TagSession s(*t, true, "DELETE");
        bool found = false;
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(t->tree().remove(reinterpret_cast<const uint8_t*>(model[i].first.data()),
                                     model[i].second, found));
        ASSERT_TRUE(found);
        model[i].second = 0;
      }
      std::erase_if(model, [](const Entry& e) { return e.second == 0; });
      for (uint32_t rec = 100000; rec < 104000; ++rec) {
        model.emplace_back(loose_key(rng), rec);
        ASSERT_TRUE(insert(*t, model.back().first, rec));
      }
      sort_model(model);
      EXPECT_TRUE(walk(*t) == model);
      EXPECT_TRUE(f->check());
    }
    files[map] = testkit::read_file(p);
  }
  EXPECT_TRUE(files[0] == files[1]);
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

// A shared reader maps the index while another process writes it and grows
// it far past the first mapping: every read is sound, and all of it is seen.
TEST(PageMap, ASharedReaderSeesAnotherProcessGrowTheFile) {
  testkit::TempDir dir;
  const auto p = dir / "shared.cdx";
  std::vector<Entry> model;
  std::mt19937 rng(7);
  for (uint32_t r = 1; r <= 50000; ++r) model.emplace_back(loose_key(rng), r);
  ErrorSink errors;
  {
    auto f = CdxFile::create(p, errors);
    ASSERT_TRUE(f);
    KeyList keys(kKeyLen, ' ');
    for (uint32_t r = 1; r <= 500; ++r) keys.add(model[r - 1].first, r);
    ASSERT_TRUE(f->add_tag({"T", "k", "", KeyKind::Character, kKeyLen, false}, keys));
  }
  auto f = CdxFile::open(p, errors);
  ASSERT_TRUE(f);
  Tag* t = f->tag("T");
  ASSERT_TRUE(t);
  uint64_t seen = 0;
  ASSERT_TRUE(t->count(seen));
  ASSERT_EQ(seen, 500u);
  const pid_t child = fork();
  if (child == 0) {
    ErrorSink e;
    auto g = CdxFile::open(p, e);
    Tag* u = g ? g->tag("T") : nullptr;
    bool ok = u != nullptr;
    for (size_t i = 500; ok && i < model.size(); ++i)
      ok = u->insert(model[i].first, model[i].second);
    _exit(ok && e.count() == 0 ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  for (int i = 0; i < 4000 && seen < model.size(); ++i) {
    uint64_t n = 0;
    ASSERT_TRUE(t->count(n));
    ASSERT_GE(n, seen);
    seen = n;
    usleep(250);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(std::filesystem::file_size(p), uint64_t{2} << 20);
  sort_model(model);
  EXPECT_TRUE(walk(*t) == model);
  EXPECT_TRUE(f->check());
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

// Another program, heedless of our lock, cuts the index short under the
// mapping: pages read from it and pages written into it both fail, reported.
TEST(PageMap, AnIndexCutShortIsReportedNotFatal) {
  testkit::TempDir dir;
  const auto p = dir / "cut.cdx";
  std::mt19937 rng(3);
  std::vector<std::string> keys;
  for (int i = 0; i < 20000; ++i) keys.push_back(loose_key(rng));
  {
    ErrorSink errors;
    auto f = CdxFile::create(p, errors, tiny(true));
    ASSERT_TRUE(f);
    Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, kKeyLen, false}, KeyList(kKeyLen, ' '));
    ASSERT_TRUE(t);
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_TRUE(insert(*t, keys[i], static_cast<uint32_t>(i + 1)));
  }
  if (!coherent(p)) GTEST_SKIP() << "no mapping on this file system";
  const uint64_t cut_at = 16 * kPageSize;
  {
    // Reads: most pages are outside the tiny caches.
    ErrorSink errors;
    auto f = CdxFile::open(p, errors, tiny(true));
    ASSERT_TRUE(f);
    Tag* t = f->tag("T");
    ASSERT_TRUE(t);
    std::filesystem::resize_file(p, cut_at);
    EXPECT_LT(walk(*t).size(), keys.size());
    EXPECT_GT(errors.count(), 0);
  }
  {
    // Writes: changed pages held in a large cache go out into the mapping.
    std::filesystem::remove(p);
    ErrorSink errors;
    IndexOptions o;
    o.exclusive = true;
    auto f = CdxFile::create(p, errors, o);
    ASSERT_TRUE(f);
    Tag* t = f->add_tag({"T", "k", "", KeyKind::Character, kKeyLen, false}, KeyList(kKeyLen, ' '));
    ASSERT_TRUE(t);
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_TRUE(insert(*t, keys[i], static_cast<uint32_t>(i + 1)));
    ASSERT_TRUE(f->flush());
    ASSERT_EQ(errors.count(), 0) << errors.last().message;
    for (size_t i = 0; i < keys.size(); i += 7)
      ASSERT_TRUE(insert(*t, keys[i], static_cast<uint32_t>(i + 50000)));
    std::filesystem::resize_file(p, cut_at);
    EXPECT_FALSE(f->flush());
    EXPECT_EQ(errors.last().number, err::kWriteError);
  }
}

// Walks keep their places in pages per thread, by the index's store and
// its generation: an index opened after another was closed may take the
// closed one's place in memory, and must not take its generation too.
TEST(PageMap, AnIndexOpenedAfterAnotherWasClosedHasAGenerationOfItsOwn) {
  testkit::TempDir dir;
  ErrorSink errors;
  const auto p = dir / "g.cdx";
  {
    auto f = CdxFile::create(p, errors, tiny(true));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->add_tag({"T", "k", "", KeyKind::Character, kKeyLen, false},
                           KeyList(kKeyLen, ' ')));
    ASSERT_TRUE(f->flush());
  }
  std::vector<std::pair<const NodeStore*, uint64_t>> seen;
  for (int round = 0; round < 4; ++round) {
    auto f = CdxFile::open(p, errors, tiny(true));
    ASSERT_TRUE(f);
    const NodeStore& st = f->tag("T")->store();
    for (const auto& [at, generation] : seen)
      EXPECT_FALSE(at == &st && generation == st.generation()) << round;
    seen.emplace_back(&st, st.generation());
  }
}

}  // namespace
}  // namespace qel::cdx
