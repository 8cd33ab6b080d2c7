// FLUSH forces to disk what others may read after us: the tables written
// since their last sync, and nothing else (a session's cursor is its own
// and goes when closed).
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace {

// Every fdatasync of this process, by the name of the file it forced.
std::map<std::string, int>& synced() {
  static std::map<std::string, int> m;
  return m;
}

}  // namespace

// Stands in for the C library's: counts, then forces as it would.
extern "C" int fdatasync(int fd) {
  char link[64], name[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, name, sizeof name - 1);
  if (n > 0) ++synced()[std::filesystem::path(std::string(name, static_cast<size_t>(n)))
                            .filename()
                            .string()];
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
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

}  // namespace
}  // namespace qel::store
