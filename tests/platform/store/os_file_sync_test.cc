// A file synced and not written since needs no second sync; every way of
// writing through the handle makes it need one again. Writes sent on their
// way behind the writer never hold up a close or a forked child.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/store/os/os_file.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

TEST(OsFileSync, AWriteAfterASyncAsksForTheNextOne) {
  testkit::TempDir dir;
  const auto p = dir.path() / "m.fpt";
  struct Case {
    const char* name;
    std::function<bool(OsFile&)> write;
  };
  const Case cases[] = {
      {"write_at", [](OsFile& f) { return f.write_at(3, "abc", 3); }},
      {"truncate", [](OsFile& f) { return f.truncate(2); }},
      {"extend", [](OsFile& f) { return f.extend(8192); }},
      {"extend_alone", [](OsFile& f) { return f.extend_alone(8192); }},
      {"writable map", [](OsFile& f) { return f.map(8, true) != nullptr; }},
  };
  for (const Case& c : cases) {
    OsFile f;
    ASSERT_TRUE(f.create(p, true)) << c.name;
    EXPECT_TRUE(f.unsynced()) << c.name << ": a file just opened";
    ASSERT_TRUE(f.write_at(0, "12345678", 8));
    ASSERT_TRUE(f.sync());
    EXPECT_FALSE(f.unsynced()) << c.name;
    ASSERT_TRUE(c.write(f)) << c.name;
    EXPECT_TRUE(f.unsynced()) << c.name;
    ASSERT_TRUE(f.sync());
    // A writable mapping may be written at any moment after the sync.
    EXPECT_EQ(f.unsynced(), std::string(c.name) == "writable map") << c.name;
    f.close();
    EXPECT_TRUE(f.unsynced()) << c.name << ": closed";
  }
}

TEST(OsFileSync, WritesSentBehindNeitherHoldUpACloseNorAForkedChild) {
  testkit::TempDir dir;
  const std::string mb(1 << 20, 'x');
  // Closed at once while the writes go out: a file opened next (most likely
  // under the same descriptor) holds only what it was given.
  auto round = [&](int tag) {
    for (int i = 0; i < 8; ++i) {
      const auto p = dir.path() / ("f" + std::to_string(tag) + "_" + std::to_string(i));
      OsFile f;
      if (!f.create(p, true) || !f.write_at(0, mb.data(), mb.size())) return false;
      f.write_behind();
      f.close();
      OsFile g;
      if (!g.create(p.string() + ".next", true) || !g.write_at(0, "next", 4)) return false;
      g.write_behind();
      char back[4] = {};
      if (!g.read_at(0, back, 4) || std::string(back, 4) != "next" || g.size() != 4) return false;
    }
    return true;
  };
  ASSERT_TRUE(round(0));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a child stuck on a lock copied by the fork ends here
    _exit(round(1) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(round(2));
}

}  // namespace
}  // namespace qel::store
