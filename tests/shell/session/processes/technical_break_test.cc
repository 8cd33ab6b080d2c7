// The technical break between real running instances: a break file
// announcing one minute makes the running ones count down and end, and a new
// start is refused while it stands. One minute lasts 3 real seconds here.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "testkit/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMinuteMs = 3000;

// One stop_instance with a pipe from its stdout.
class Instance {
 public:
  Instance(const qel::testkit::TempDir& tmp, int longest_ms) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, out[1]);
    std::vector<std::string> all = {QEL_STOP_INSTANCE, (tmp / "dane").string(),
                                    (tmp / "c").string(), std::to_string(kMinuteMs),
                                    std::to_string(longest_ms)};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    from_ = out[0];
  }
  ~Instance() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      exit_code();
    }
    if (from_ >= 0) close(from_);
  }
  // Reads until `line` has been printed or `ms` have passed; false then.
  bool wait_for(const std::string& line, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!printed(line)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(from_, buf, sizeof buf);
      if (n <= 0) return printed(line);  // the instance is gone
      out_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  bool printed(const std::string& line) const {
    return out_.find(line + "\n") != std::string::npos;
  }
  int exit_code() {
    int st = 0;
    if (pid_ > 0 && waitpid(pid_, &st, 0) == pid_) pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  const std::string& output() const { return out_; }

 private:
  pid_t pid_ = -1;
  int from_ = -1;
  std::string out_;
};

const std::string kRefused = "box: TRWA KRÓTKA PRZERWA TECHNICZNA (kod.1)";

TEST(TechnicalBreak, RunningInstancesCountDownAndEndWhileNewStartsAreRefused) {
  qel::testkit::TempDir tmp;
  std::filesystem::create_directories(tmp / "dane");
  std::filesystem::create_directories(tmp / "c");
  const auto file = tmp / "dane" / "STOP.QEL";

  Instance a(tmp, 15000), b(tmp, 15000);
  ASSERT_TRUE(a.wait_for("started", 5000)) << a.output();
  ASSERT_TRUE(b.wait_for("started", 5000)) << b.output();

  qel::testkit::write_file(file, " 1");
  const auto announced = Clock::now();
  {
    Instance refused(tmp, 5000);
    EXPECT_TRUE(refused.wait_for("end", 5000)) << refused.output();
    EXPECT_TRUE(refused.printed(kRefused)) << refused.output();
    EXPECT_FALSE(refused.printed("started"));
    EXPECT_EQ(refused.exit_code(), 0);
  }

  for (Instance* i : {&a, &b}) {
    EXPECT_TRUE(i->wait_for("end", 12000)) << i->output();
    EXPECT_TRUE(i->printed("countdown")) << i->output();
    EXPECT_EQ(i->exit_code(), 0);
  }
  // Each counted down its own minute from its first reading.
  EXPECT_GE(Clock::now() - announced, std::chrono::milliseconds(kMinuteMs));
  EXPECT_EQ(qel::testkit::read_file(file), "-1");

  Instance late(tmp, 5000);
  EXPECT_TRUE(late.wait_for("end", 5000)) << late.output();
  EXPECT_TRUE(late.printed(kRefused));
  EXPECT_EQ(late.exit_code(), 0);

  std::filesystem::remove(file);  // the break is over
  Instance after(tmp, 500);
  EXPECT_TRUE(after.wait_for("started", 5000)) << after.output();
  EXPECT_EQ(after.exit_code(), 5);  // still running when it was let go
}

}  // namespace
