// A table whose exclusive writer stopped with index changes in memory (its
// process ended without closing): the next open rebuilds the tags, or, when
// the table's count is behind its records too, reports the damage for the
// repair; and the check that every tag holds one key per record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../workers/keyed_record.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

using testing::keyed_record;
using testing::keyed_tags;

class UnwrittenIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    ASSERT_TRUE(s->create("towary", testing::keyed_structure(), "TOWARY"));
    for (const auto& t : keyed_tags()) ASSERT_TRUE(s->index_on(*s->cur(), t.name, t.key));
    s->close_all();
  }

  // A process that appends `n` keyed records in exclusive use and ends
  // without closing anything, as a killed one would.
  void stopped_writer(uint32_t n) {
    pid_t pid = fork();
    if (pid == 0) {
      Context child;
      child.set_data_dir(dir.path());
      Session& cs = attach_session(child);
      UseOptions ex;
      ex.mode = OpenMode::Exclusive;
      bool ok = cs.use("towary", ex);
      for (uint32_t i = 0; ok && i < n; ++i)
        ok = cs.append_blank() && cs.replace({}, keyed_record(cs.recno()));
      _exit(ok ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }

  bool open(OpenMode mode) {
    UseOptions uo;
    uo.mode = mode;
    return s->use("towary", uo);
  }

  // Every record 1..n is found by every tag.
  void expect_found(uint32_t n) {
    WorkArea& wa = *s->cur();
    ASSERT_TRUE(wa.indexes);
    ASSERT_EQ(s->reccount(), n);
    for (int t = 1; t <= 3; ++t) {
      ASSERT_TRUE(s->set_order(wa, t));
      for (uint32_t r = 1; r <= n; ++r) {
        ASSERT_TRUE(s->seek(wa, testing::keyed_seek(r, t))) << "record " << r << " tag " << t;
        ASSERT_EQ(s->recno(), r);
      }
    }
  }

  std::filesystem::path cdx() const { return dir / "towary.cdx"; }

  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_F(UnwrittenIndex, IsRebuiltAtTheNextOpenInEitherMode) {
  for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
    SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
    SetUp();
    // 1,024 appends: the count is in the header, the index pages are not.
    stopped_writer(1024);
    ASSERT_TRUE(cdx::CdxFile::has_unwritten_mark(cdx()));
    const int before = cx.errors().count();
    ASSERT_TRUE(open(mode));
    EXPECT_EQ(cx.errors().count(), before) << cx.errors().last().message;
    EXPECT_FALSE(cdx::CdxFile::has_unwritten_mark(cdx()));
    expect_found(1024);
    EXPECT_TRUE(s->cur()->indexes->verify());
    s->close_all();
  }
}

TEST_F(UnwrittenIndex, RecordsPastTheCountAreDamageForTheRepair) {
  // One record past the count would pass for an append cut off before it
  // raised the count, were the index not marked; many never pass.
  for (uint32_t n : {1025u, 1500u}) {
    SetUp();
    stopped_writer(n);
    const int before = cx.errors().count();
    EXPECT_FALSE(open(OpenMode::Shared));
    ASSERT_EQ(cx.errors().count(), before + 1) << "reported once";
    EXPECT_EQ(cx.errors().last().number, err::kTableDamaged);
    EXPECT_NE(cx.errors().last().message.find("towary.dbf"), std::string::npos);
  }
}

TEST_F(UnwrittenIndex, AnIndexLeftWithoutItsTagsIsReportedAsDamaged) {
  // A REINDEX cut short: the emptied file is written and marked at once, the
  // new tags wait in memory.
  pid_t pid = fork();
  if (pid == 0) {
    Context child;
    child.set_data_dir(dir.path());
    Session& cs = attach_session(child);
    UseOptions ex;
    ex.mode = OpenMode::Exclusive;
    _exit(cs.use("towary", ex) && cs.reindex(*cs.cur()) ? 0 : 1);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_EQ(WEXITSTATUS(st), 0);
  ASSERT_TRUE(cdx::CdxFile::has_unwritten_mark(cdx()));
  ASSERT_TRUE(open(OpenMode::Shared));
  EXPECT_FALSE(s->cur()->indexes) << "no tags to trust";
  EXPECT_EQ(cx.errors().last().number, err::kTableDamaged);
  EXPECT_NE(cx.errors().last().message.find("towary.cdx"), std::string::npos);
}

TEST_F(UnwrittenIndex, VerifyFindsATagThatMissesAKey) {
  ASSERT_TRUE(open(OpenMode::Exclusive));
  for (uint32_t r = 1; r <= 300; ++r)
    ASSERT_TRUE(s->append_blank() && s->replace({}, keyed_record(r)));
  IndexSet& ix = *s->cur()->indexes;
  EXPECT_TRUE(ix.verify());
  TagBinding& b = *ix.find("NAZWA");
  auto key = ix.key_of(b, s->cur()->table->raw(), s->recno());
  ASSERT_TRUE(key);
  ASSERT_TRUE(b.tag->remove(*key, s->recno()));
  EXPECT_FALSE(ix.verify());
  EXPECT_FALSE(ix.verify("nazwa"));
  EXPECT_TRUE(ix.verify("kod")) << "the other tags are whole";
  ASSERT_TRUE(s->reindex(*s->cur()));
  EXPECT_TRUE(ix.verify());
}

}  // namespace
}  // namespace qel::store
