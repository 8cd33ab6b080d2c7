// FLUSH forces to disk what others may read after us: the tables written
// since their last sync, and nothing else (a session's cursor is its own
// and goes when closed).
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/store/byte_order.h"
#include "platform/store/session_writes.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace {

// Syncs of one flush may run on several threads.
std::mutex& sync_mutex() {
  static std::mutex m;
  return m;
}
// Every fdatasync of this process, by the name of the file it forced.
std::map<std::string, int>& synced() {
  static std::map<std::string, int> m;
  return m;
}
// The file whose syncs fail (EIO), "" none.
std::string& failing() {
  static std::string f;
  return f;
}
// The threads the syncs ran on.
std::set<std::thread::id>& sync_threads() {
  static std::set<std::thread::id> t;
  return t;
}
// Each sync takes a while, as a disk's does: those run at once overlap.
bool& slow_syncs() {
  static bool slow = false;
  return slow;
}

}  // namespace

// Stands in for the C library's: counts, then forces as it would (or fails
// for the file named to fail).
extern "C" int fdatasync(int fd) {
  char link[64], name[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, name, sizeof name - 1);
  std::string file;
  if (n > 0)
    file = std::filesystem::path(std::string(name, static_cast<size_t>(n))).filename().string();
  {
    std::lock_guard<std::mutex> l(sync_mutex());
    ++synced()[file];
    sync_threads().insert(std::this_thread::get_id());
    if (!file.empty() && file == failing()) {
      errno = EIO;
      return -1;
    }
  }
  if (slow_syncs()) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

// Every write started behind the writer, by the name of its file.
std::map<std::string, int>& sent_behind() {
  static std::map<std::string, int> m;
  return m;
}

extern "C" int sync_file_range(int fd, off64_t from, off64_t n, unsigned int flags) {
  char link[64], name[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t got = ::readlink(link, name, sizeof name - 1);
  if (got > 0) {
    std::lock_guard<std::mutex> l(sync_mutex());
    ++sent_behind()[std::filesystem::path(std::string(name, static_cast<size_t>(got)))
                        .filename()
                        .string()];
  }
  return static_cast<int>(::syscall(SYS_sync_file_range, fd, from, n, flags));
}

namespace qel::store {
namespace {

TEST(FlushSync, TablesWrittenSinceTheirSyncAreForcedCursorsNever) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create(dir.path() / "towary.dbf", {{"KOD", 'N', 6, 0}}, "TOW"));
  ASSERT_TRUE(s.select(0));
  ASSERT_TRUE(s.create_cursor("KUR", {{"KOD", 'N', 6, 0}}));
  const std::string cursor = s.cur()->table->path().filename().string();
  auto add = [&](const char* alias, int k) {
    ASSERT_TRUE(s.append_blank(alias));
    ASSERT_TRUE(s.replace(alias, {{"kod", Value(k)}}));
  };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    synced().clear();
    add("KUR", round);
    if (round != 2) add("TOW", round);  // round 2 leaves the table as synced
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(synced()["towary.dbf"], round == 2 ? 0 : 1);
    EXPECT_EQ(synced()[cursor], 0);
    EXPECT_EQ(s.reccount("KUR"), static_cast<uint32_t>(round));
    // The cursor's rows are in its file all the same.
    EXPECT_EQ(std::filesystem::file_size(s.area("KUR")->table->path()),
              s.area("KUR")->table->header_length() + round * 7u + 1);
  }
  synced().clear();
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(synced()["towary.dbf"], 0);  // nothing written since
  EXPECT_EQ(synced()[cursor], 0);
}

// A FLUSH of chosen areas forces only theirs; the others stay written and
// waiting for a later FLUSH.
TEST(FlushSync, AFlushOfChosenAreasForcesOnlyTheirFiles) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create(dir.path() / "towary.dbf", {{"KOD", 'N', 6, 0}}, "TOW"));
  ASSERT_TRUE(s.select(0));
  ASSERT_TRUE(s.create(dir.path() / "rejestr.dbf", {{"KOD", 'N', 6, 0}}, "REJ"));
  for (const char* alias : {"TOW", "REJ"}) {
    ASSERT_TRUE(s.append_blank(alias));
    ASSERT_TRUE(s.replace(alias, {{"kod", Value(1)}}));
  }
  synced().clear();
  ASSERT_TRUE(s.flush([](const WorkArea& wa) { return wa.alias != "REJ"; }));
  EXPECT_EQ(synced()["towary.dbf"], 1);
  EXPECT_EQ(synced()["rejestr.dbf"], 0);
  synced().clear();
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(synced()["towary.dbf"], 0);  // nothing written since
  EXPECT_EQ(synced()["rejestr.dbf"], 1);
}

// A table sent on its way ahead of a FLUSH (a posting's document) goes to
// the disk behind the writer and is not forced: the FLUSH after still
// forces it. An alias not open is passed over.
TEST(FlushSync, TablesWrittenBehindAreStillForcedByTheFlushAfter) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create(dir.path() / "towary.dbf", {{"KOD", 'N', 6, 0}}, "TOW"));
  s.close(s.area_of("TOW"));
  // In use alone, as a clerk's document is.
  UseOptions uo;
  uo.alias = "TOW";
  uo.mode = OpenMode::Exclusive;
  ASSERT_TRUE(s.use(dir.path() / "towary.dbf", uo));
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(s.append_blank("TOW"));
    ASSERT_TRUE(s.replace("TOW", {{"kod", Value(k)}}));
  }
  synced().clear();
  write_behind(s, {"TOW", "NIE_MA"});
  // On its way on a thread of its own: waited for here.
  for (int i = 0; i < 2000; ++i) {
    {
      std::lock_guard<std::mutex> l(sync_mutex());
      if (sent_behind()["towary.dbf"] > 0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  {
    std::lock_guard<std::mutex> l(sync_mutex());
    EXPECT_EQ(sent_behind()["towary.dbf"], 1);
    EXPECT_EQ(synced()["towary.dbf"], 0);
  }
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(synced()["towary.dbf"], 1);
}

// One FLUSH forces its tables' files at once, yet a file whose sync fails
// is reported as a flush of that table alone reports it: the same error,
// once, and that table (only) still waiting for the next FLUSH to force it.
TEST(FlushSync, ASyncFailureOfAnyOneFileIsReportedAsATableFlushReportsIt) {
  const char* files[] = {"a.dbf", "b.dbf", "c.dbf", "c.fpt", "d.dbf"};
  for (const char* bad : files) {
    SCOPED_TRACE(bad);
    testkit::TempDir dir;
    Context cx{std::make_shared<TestClock>()};
    cx.set_data_dir(dir.path());
    Session& s = attach_session(cx);
    for (const char* t : {"a", "b", "c", "d"}) {
      Structure st = {{"KOD", 'N', 6, 0}};
      if (std::string(t) == "c") st.push_back({"OPIS", 'M', 4, 0});
      ASSERT_TRUE(s.select(0));
      ASSERT_TRUE(s.create(dir.path() / (std::string(t) + ".dbf"), st, t));
    }
    auto write_all = [&](int k) {
      for (const char* t : {"a", "b", "c", "d"}) {
        ASSERT_TRUE(s.append_blank(t));
        ASSERT_TRUE(s.replace(t, {{"kod", Value(k)}}));
      }
      ASSERT_TRUE(s.replace("c", {{"opis", Value("opis " + std::to_string(k))}}));
    };
    write_all(1);
    ASSERT_TRUE(s.flush());
    // What the table's own flush reports for the failure.
    write_all(2);
    const std::string table(std::filesystem::path(bad).stem().string());
    failing() = bad;
    const int before = cx.errors().count();
    EXPECT_FALSE(s.area(table)->table->flush());
    ASSERT_EQ(cx.errors().count(), before + 1);
    const ErrorEvent alone = cx.errors().last();
    // The same through one FLUSH of every table, its syncs at once.
    write_all(3);
    {
      std::lock_guard<std::mutex> l(sync_mutex());
      synced().clear();
      sync_threads().clear();
    }
    const int at = cx.errors().count();
    slow_syncs() = true;
    EXPECT_FALSE(s.flush());
    slow_syncs() = false;
    ASSERT_EQ(cx.errors().count(), at + 1) << "one failure, told once";
    EXPECT_EQ(cx.errors().last().number, alone.number);
    EXPECT_EQ(cx.errors().last().message, alone.message);
    EXPECT_EQ(cx.errors().last().statement, alone.statement);
    for (const char* f : files) EXPECT_EQ(synced()[f], 1) << f;
    EXPECT_GT(sync_threads().size(), 1u) << "the syncs ran one after another";
    // Let go, the next FLUSH forces the failed table alone.
    failing().clear();
    synced().clear();
    EXPECT_TRUE(s.flush());
    for (const std::string f : files) {
      // The failed file again; a file of its table that was forced and not
      // written since may be left alone.
      if (f == bad) {
        EXPECT_EQ(synced()[f], 1) << f;
      } else if (std::filesystem::path(f).stem().string() != table) {
        EXPECT_EQ(synced()[f], 0) << f;
      }
    }
    EXPECT_EQ(cx.errors().count(), at + 1);
  }
}

}  // namespace
}  // namespace qel::store
