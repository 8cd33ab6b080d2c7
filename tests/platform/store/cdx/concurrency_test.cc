// Several processes on one index file: each sees the others' changes at its
// next operation, and concurrent inserts all arrive.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "cdx_test_util.h"
#include "platform/store/cdx/cdx_file.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::name_key;
using testing::walk;

constexpr int kLen = 16;

// Inserts keys first..last (record numbers the same) in their own sessions,
// as an appending station does; exit code 0 when all went in.
pid_t spawn_inserter(const std::filesystem::path& p, uint32_t first, uint32_t last) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  ErrorSink errors;
  auto f = CdxFile::open(p, errors);
  Tag* t = f ? f->tag("NAZWA") : nullptr;
  bool ok = t != nullptr;
  for (uint32_t r = first; ok && r <= last; ++r) ok = t->insert(name_key(r, kLen), r);
  _exit(ok && errors.count() == 0 ? 0 : 1);
}

bool exited_ok(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Concurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    auto f = CdxFile::create(path_, errors_);
    ASSERT_TRUE(f);
    KeyList keys(kLen, ' ');
    for (uint32_t r = 1; r <= 100; ++r) keys.add(name_key(r, kLen), r);
    ASSERT_TRUE(f->add_tag({"NAZWA", "UPPER(nazwa)", "", KeyKind::Character, kLen}, keys));
  }
  testkit::TempDir dir_;
  std::filesystem::path path_ = dir_ / "kontr.cdx";
  ErrorSink errors_;
};

TEST_F(Concurrency, ReaderSeesAnotherProcessInsertWhileItRuns) {
  auto f = CdxFile::open(path_, errors_);
  Tag* t = f->tag("nazwa");
  ASSERT_TRUE(t);
  uint64_t seen = 0;
  ASSERT_TRUE(t->count(seen));  // warm cache
  EXPECT_EQ(seen, 100u);
  const pid_t child = spawn_inserter(path_, 101, 5000);
  ASSERT_GT(child, 0);
  // Read while the other process writes: counts only grow, every read is sound.
  for (int i = 0; i < 2000 && seen < 5000; ++i) {
    uint64_t n = 0;
    ASSERT_TRUE(t->count(n));
    ASSERT_GE(n, seen);
    seen = n;
    usleep(500);
  }
  ASSERT_TRUE(exited_ok(child));
  uint64_t n = 0;
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 5000u);
  Cursor c = t->cursor();
  ASSERT_TRUE(c.seek(name_key(4321, kLen)));
  EXPECT_EQ(c.recno(), 4321u);
  EXPECT_TRUE(f->check());
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// A held read keeps the file as it was checked: another station's insert
// waits for the hold to end, then arrives; our own write lets the hold go.
TEST_F(Concurrency, HeldReadsKeepOtherWritersOutUntilReleased) {
  auto f = CdxFile::open(path_, errors_);
  Tag* t = f->tag("NAZWA");
  ASSERT_TRUE(t);
  f->hold_reads(true);
  uint64_t n = 0;
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 100u);
  const pid_t child = spawn_inserter(path_, 101, 110);
  ASSERT_GT(child, 0);
  usleep(300 * 1000);
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 100u) << "a write got in under the hold";
  Cursor c = t->cursor();
  EXPECT_FALSE(c.seek(name_key(105, kLen)) && c.recno() == 105u);
  f->hold_reads(false);
  ASSERT_TRUE(exited_ok(child));
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 110u);

  // A write of our own under the hold: done, and the lock is not kept.
  f->hold_reads(true);
  ASSERT_TRUE(t->count(n));
  ASSERT_TRUE(t->insert(name_key(111, kLen), 111));
  const pid_t other = spawn_inserter(path_, 112, 115);
  ASSERT_TRUE(exited_ok(other));
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 115u);
  f->hold_reads(false);
  EXPECT_TRUE(f->check());
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Steps under a hold read what the hold checked, without a session each;
// an entry another process put right after the cursor's while no hold was
// in force is the next step's, in leaves held decoded or walked stored.
TEST_F(Concurrency, StepsUnderHoldsSeeAnotherProcessEntryAtTheNextHold) {
  for (size_t nodes : {size_t{16384}, size_t{8}}) {
    SCOPED_TRACE(nodes);
    SetUp();
    IndexOptions o;
    o.cache_nodes = nodes;
    auto f = CdxFile::open(path_, errors_, o);
    Tag* t = f->tag("NAZWA");
    ASSERT_TRUE(t);
    Cursor c = t->cursor();
    f->hold_reads(true);
    // KOWALSKI 14, 15, 16 are records 84, 90, 96; KOWALSKI 17 and 18 (102,
    // 108) come between 16 and 2 (12).
    ASSERT_TRUE(c.seek(name_key(84, kLen)));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 90u);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 96u);
    f->hold_reads(false);
    ASSERT_TRUE(exited_ok(spawn_inserter(path_, 101, 110)));
    f->hold_reads(true);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 102u);
    EXPECT_EQ(c.key(), name_key(102, kLen));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 108u);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 12u);
    f->hold_reads(false);
    EXPECT_EQ(walk(*t).size(), 110u);
    EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
  }
}

TEST_F(Concurrency, ConcurrentInsertersAllArrive) {
  const pid_t a = spawn_inserter(path_, 101, 3000);
  const pid_t b = spawn_inserter(path_, 3001, 6000);
  auto f = CdxFile::open(path_, errors_);
  Tag* t = f->tag("NAZWA");
  for (uint32_t r = 6001; r <= 7000; ++r) ASSERT_TRUE(t->insert(name_key(r, kLen), r));
  ASSERT_TRUE(exited_ok(a));
  ASSERT_TRUE(exited_ok(b));
  auto all = walk(*t);
  ASSERT_EQ(all.size(), 7000u);
  std::set<uint32_t> recs;
  for (auto& e : all) {
    EXPECT_EQ(e.first, name_key(e.second, kLen));
    recs.insert(e.second);
  }
  EXPECT_EQ(recs.size(), 7000u);
  EXPECT_TRUE(f->check());
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

// Where this handle put entries into stored leaves last is forgotten once
// another process changed those leaves: its next entries, each past the
// one it put there before, still go where the leaves now say.
TEST_F(Concurrency, PlacesInStoredLeavesAreForgottenAfterAnotherProcessWrote) {
  IndexOptions o;
  o.cache_nodes = 8;  // leaves stay stored: entries go into them in place
  auto key = [](uint32_t r) { return name_key(r % 50, kLen); };
  std::vector<testing::Entry> model;
  for (uint32_t r = 1; r <= 100; ++r) model.emplace_back(name_key(r, kLen), r);
  auto f = CdxFile::open(path_, errors_, o);
  Tag* t = f->tag("NAZWA");
  ASSERT_TRUE(t);
  auto insert = [&](uint32_t first, uint32_t last) {
    for (uint32_t r = first; r <= last; ++r) {
      ASSERT_TRUE(t->insert(key(r), r));
      model.emplace_back(key(r), r);
    }
  };
  insert(101, 4000);
  // The other process adds to the same leaves, splitting some.
  pid_t pid = fork();
  if (pid == 0) {
    ErrorSink e;
    auto g = CdxFile::open(path_, e, o);
    Tag* u = g ? g->tag("NAZWA") : nullptr;
    bool ok = u != nullptr;
    for (uint32_t r = 4001; ok && r <= 6000; ++r) ok = u->insert(key(r), r);
    _exit(ok && e.count() == 0 ? 0 : 1);
  }
  ASSERT_TRUE(exited_ok(pid));
  for (uint32_t r = 4001; r <= 6000; ++r) model.emplace_back(key(r), r);
  insert(6001, 8000);
  testing::sort_model(model);
  EXPECT_TRUE(walk(*t) == model);
  EXPECT_TRUE(f->check());
  f.reset();
  auto fresh = CdxFile::open(path_, errors_);
  EXPECT_TRUE(walk(*fresh->tag("NAZWA")) == model);
  EXPECT_EQ(errors_.count(), 0) << errors_.last().message;
}

TEST_F(Concurrency, TagRemadeElsewhereIsFoundAgainByName) {
  auto f = CdxFile::open(path_, errors_);
  Tag* t = f->tag("NAZWA");
  ASSERT_TRUE(t);
  pid_t pid = fork();
  if (pid == 0) {
    ErrorSink e;
    auto g = CdxFile::open(path_, e);
    KeyList keys(kLen, ' ');
    keys.add("NOWY", 9);
    bool ok = g && g->add_tag({"INNY", "x", "", KeyKind::Character, 4}, KeyList(4, ' ')) &&
              g->drop_tag("NAZWA") &&
              g->add_tag({"NAZWA", "nazwa", "", KeyKind::Character, kLen}, keys);
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(exited_ok(pid));
  EXPECT_EQ(walk(*t), (std::vector<testing::Entry>{{"NOWY" + std::string(kLen - 4, ' '), 9}}));
  EXPECT_EQ(t->info().key_expr, "nazwa");
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "INNY");
  EXPECT_EQ(tags[1].name, "NAZWA");
}

}  // namespace
}  // namespace qel::cdx
