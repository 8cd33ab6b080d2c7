// Growing a file for appends through a mapping: the room is given as space
// (so a write into it never meets a full disk), holds zeros, and leaves
// every byte before it as it was; room that cannot be given is refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "platform/store/os/os_file.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

TEST(OsFileGrow, RoomGivenHoldsZerosAndKeepsWhatWasThere) {
  testkit::TempDir dir;
  const std::string head(5000, 'r');
  // Within one page, across the write's pieces, and a size already reached.
  for (uint64_t size : {uint64_t{8192}, (uint64_t{3} << 20) + 4096, uint64_t{4096}}) {
    SCOPED_TRACE(size);
    OsFile f;
    ASSERT_TRUE(f.create(dir.path() / "t.dbf", true));
    ASSERT_TRUE(f.write_at(0, head.data(), head.size()));
    ASSERT_TRUE(f.extend_alone(size));
    const uint64_t want = std::max<uint64_t>(size, head.size());
    ASSERT_EQ(f.size(), want);
    std::string back(want, '?');
    ASSERT_TRUE(f.read_at(0, back.data(), back.size()));
    EXPECT_EQ(back, head + std::string(want - head.size(), '\0'));
    struct stat st;
    ASSERT_EQ(::stat((dir.path() / "t.dbf").c_str(), &st), 0);
    EXPECT_GE(uint64_t(st.st_blocks) * 512, want) << "space given, not a hole";
  }
}

TEST(OsFileGrow, RoomThatCannotBeGivenIsRefusedAndTheFileStays) {
  testkit::TempDir dir;
  const auto p = dir.path() / "t.dbf";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A bound on the file's size refuses the room as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {64 << 10, 64 << 10};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(2);
    OsFile f;
    if (!f.create(p, true) || !f.write_at(0, "abc", 3)) _exit(3);
    if (f.extend_alone(uint64_t{1} << 20)) _exit(4);
    if (f.size() != 3) _exit(5);
    if (!f.extend_alone(32 << 10) || f.size() != (32 << 10)) _exit(6);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace qel::store
