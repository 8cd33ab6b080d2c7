// An exclusive appender of 100,000 records over three tags, killed at random
// moments (real processes): at the next open the table is offered its repair
// (its count lags behind its records) or has its tags rebuilt by itself, and
// then every record the appender had written is there and found by every tag.
// A station appending in shared use, killed likewise (in an append, between
// an append and its REPLACE, or in the REPLACE): the next opening puts the
// keys of its last record right, with no repair to offer.
#include <gtest/gtest.h>

#include <random>

#include "../platform/store/workers/keyed_record.h"
#include "../platform/store/workers/worker_process.h"
#include "data/tables/open_table.h"
#include "data_fixture.h"

namespace qel::data {
namespace {

using store::testing::keyed_record;
using store::testing::keyed_seek;

class KilledWriter : public testing::DataTest {
 protected:
  void SetUp() override {
    store::Session& s = *cx_.session;
    ASSERT_TRUE(s.create(dir_ / "towary.dbf", store::testing::keyed_structure(), "TOWARY"));
    for (const auto& t : store::testing::keyed_tags())
      ASSERT_TRUE(s.index_on(*s.cur(), t.name, t.key));
    s.close_all();
    for (const char* f : {"towary.dbf", "towary.cdx"})
      std::filesystem::copy_file(dir_ / f, dir_ / (std::string("empty_") + f));
  }

  // The table as it was made, with its three tags and no records.
  void fresh_table() {
    cx_.session->close_all();  // a round that failed may have left it open
    for (const char* f : {"towary.dbf", "towary.cdx"})
      std::filesystem::copy_file(dir_ / (std::string("empty_") + f), dir_ / f,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  long run_and_kill(long at_least, bool hold = false, bool shared = false) {
    std::vector<std::string> args = {"indexed", (dir_ / "towary.dbf").string(),
                                     hold ? std::to_string(at_least) : "100000"};
    if (hold) args.push_back("hold");
    if (shared) args.push_back("shared");
    store::testing::WorkerProcess w(QEL_STORE_WORKER, args);
    return store::testing::kill_after(w, at_least);
  }

  // Opens the table as the system does, answering Yes to a repair; true
  // when the repair was asked for (it then ends the program).
  bool open_after_kill() {
    dialogs_->clear();
    dialogs_->answer(ui::Answer::Yes);
    ends_ = 0;
    if (open_dbf(cx_, "towary", "E", "TOW")) return false;
    EXPECT_EQ(ends_, 1);
    int questions = 0;
    for (const auto& s : dialogs_->shown())
      questions += s.title.find("Wymagany wyłączny dostęp") == 0;
    EXPECT_EQ(questions, 1) << "the damage is reported once";
    EXPECT_EQ(dialogs_->shown().back().title, "Zamykanie po awarii...");
    EXPECT_NE(shown_texts()[shown_texts().size() - 2].find("został naprawiony"), std::string::npos);
    // The user starts the program again.
    runtime(cx_).ended = false;
    runtime(cx_).handler_on = true;
    EXPECT_TRUE(open_dbf(cx_, "towary", "E", "TOW"));
    return true;
  }

  // Records 1..returned hold what the appender wrote (one more may be the
  // blank of an append it had not finished) and each is found by every tag.
  void expect_every_record(long returned) {
    store::Session& s = *cx_.session;
    store::WorkArea* wa = s.area("TOW");
    ASSERT_TRUE(wa && wa->indexes);
    const uint32_t n = s.reccount();
    ASSERT_GE(n, static_cast<uint32_t>(returned));
    ASSERT_LE(n, static_cast<uint32_t>(returned) + 1);
    store::Table& t = *wa->table;
    for (uint32_t r = 1; r <= static_cast<uint32_t>(returned); ++r) {
      ASSERT_TRUE(t.read(r));
      ASSERT_EQ(t.get(0).number(), r);
      ASSERT_EQ(t.get(1).text().substr(0, keyed_record(r)[1].second.text().size()),
                keyed_record(r)[1].second.text());
    }
    for (int tag = 1; tag <= 3; ++tag) {
      ASSERT_TRUE(s.set_order(*wa, tag));
      for (uint32_t r = 1; r <= static_cast<uint32_t>(returned); ++r) {
        ASSERT_TRUE(s.seek(*wa, keyed_seek(r, tag))) << "record " << r << " tag " << tag;
        ASSERT_EQ(s.recno(), r) << "tag " << tag;
      }
    }
    EXPECT_TRUE(wa->indexes->verify());
    s.close_all();
  }
};

TEST_F(KilledWriter, TenKillsAtRandomMomentsLoseNoRecordAndNoKey) {
  std::random_device seed;
  std::mt19937 pick(seed());
  int repaired = 0;
  for (int round = 0; round < 10; ++round) {
    fresh_table();
    const long target = std::uniform_int_distribution<long>(1, 60000)(pick);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(target));
    const long returned = run_and_kill(target);
    ASSERT_GE(returned, target);
    repaired += open_after_kill();
    expect_every_record(returned);
  }
  EXPECT_GT(repaired, 0) << "most kills leave the count behind";
}

TEST_F(KilledWriter, TenKillsOfASharedAppenderLoseNoKey) {
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int round = 0; round < 10; ++round) {
    fresh_table();
    const long target = std::uniform_int_distribution<long>(1, 3000)(pick);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(target));
    const long returned = run_and_kill(target, false, true);
    ASSERT_GE(returned, target);
    dialogs_->clear();
    ASSERT_TRUE(open_dbf(cx_, "towary", "S", "TOW")) << cx_.errors().last().message;
    EXPECT_TRUE(dialogs_->shown().empty()) << "nothing to repair";
    expect_every_record(returned);
  }
}

TEST_F(KilledWriter, AKillAfterTheCountWasSavedNeedsNoRepair) {
  // 2,048 appends, then idle: the header's count is right, the index pages
  // are still in the dead process's memory.
  const long returned = run_and_kill(2048, true);
  ASSERT_EQ(returned, 2048);
  EXPECT_FALSE(open_after_kill()) << "the tags are rebuilt by themselves";
  EXPECT_TRUE(dialogs_->shown().empty());
  expect_every_record(returned);
}

}  // namespace
}  // namespace qel::data
