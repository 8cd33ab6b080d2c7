// Stations needing a lock file that is not there yet, as real processes
// started at the same moment: each one must get the lock in its turn, none
// may give up because another made the file first.
#include "data/lock_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "testkit/temp_dir.h"

namespace qel::data {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 8;
constexpr int kTrials = 60;

// A station: waits for the start, takes the lock and raises the count beside it.
[[noreturn]] void station(int start, const fs::path& lock, const fs::path& count) {
  char c;
  while (read(start, &c, 1) > 0) {
  }
  const HeldLock held(lock, 0, 500, std::chrono::milliseconds(10));
  if (!held.held()) _exit(1);
  int n = 0;
  std::ifstream(count) >> n;
  std::ofstream(count, std::ios::trunc) << n + 1;
  _exit(0);
}

// How many stations of one trial gave up, and the count they left.
std::pair<int, int> trial(const fs::path& folder) {
  const fs::path lock = folder / "KAS_NUM.LCK", count = folder / "count";
  fs::remove(lock);
  fs::remove(count);
  int go[2];
  if (pipe(go) != 0) return {kStations, 0};
  pid_t pids[kStations];
  for (pid_t& pid : pids) {
    pid = fork();
    if (pid == 0) {
      close(go[1]);
      station(go[0], lock, count);
    }
  }
  close(go[0]);
  close(go[1]);  // all go
  int gave_up = 0;
  for (pid_t pid : pids) {
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) ++gave_up;
  }
  int n = 0;
  std::ifstream(count) >> n;
  return {gave_up, n};
}

TEST(LockFile, StationsMakingItAtOnceAllGetTheLockInTurn) {
  testkit::TempDir dir;
  int failed = 0;
  std::string seen;
  for (int t = 1; t <= kTrials; ++t) {
    const auto [gave_up, n] = trial(dir.path());
    if (gave_up == 0 && n == kStations) continue;
    ++failed;
    seen += "trial " + std::to_string(t) + ": " + std::to_string(gave_up) + " gave up, count " +
            std::to_string(n) + "\n";
  }
  EXPECT_EQ(failed, 0) << seen;
}

TEST(LockFile, AnExistingFileIsOpenedAsItIs) {
  testkit::TempDir dir;
  testkit::write_file(dir / "STD.LCK", "x");
  store::OsFile f;
  ASSERT_TRUE(open_lock_file(f, dir / "STD.LCK"));
  EXPECT_EQ(testkit::read_file(dir / "STD.LCK"), "x");
  EXPECT_FALSE(open_lock_file(f, dir / "no_folder" / "STD.LCK"));
}

}  // namespace
}  // namespace qel::data
