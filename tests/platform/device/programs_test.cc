#include "platform/device/programs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/device/command_line.h"
#include "testkit/temp_dir.h"

namespace qel::device {
namespace {

using Args = std::vector<std::string>;
namespace fs = std::filesystem;

// A stand-in helper program that writes its own name and every argument,
// each ended by a NUL, into args.out beside itself, then exits with $EXIT.
class Programs : public ::testing::Test {
 protected:
  fs::path folder() const { return tmp_ / "moje programy; \"1\""; }

  fs::path write_script(const std::string& name, const std::string& body) {
    fs::create_directories(folder());
    const fs::path p = folder() / name;
    testkit::write_file(p, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }

  fs::path recorder(const std::string& name = "lab print;x.sh") {
    return write_script(name,
                        "out=\"$(dirname \"$0\")/args.out\"\n"
                        "printf '%s\\0' \"$0\" \"$@\" > \"$out\"\n"
                        "exit ${EXIT:-0}\n");
  }

  Args recorded() const {
    const std::string s = testkit::read_file(folder() / "args.out");
    Args out;
    size_t start = 0;
    for (size_t end; (end = s.find('\0', start)) != std::string::npos; start = end + 1)
      out.push_back(s.substr(start, end - start));
    return out;
  }

  testkit::TempDir tmp_;
  ErrorSink errors_;
  PosixProgramRunner runner_{errors_};
};

TEST_F(Programs, ArgumentsReachTheProgramUnchanged) {
  const fs::path prog = recorder();
  const Args args = {prog.string(), "a b", "say \"hi\"", "x;y",     "; rm -rf /", "$HOME",
                     "`id`",        "",    "'q'",        "ą ę ł ż", "a\\b\\"};
  Command c;
  c.argv = args;
  const RunResult r = runner_.run(c);
  EXPECT_TRUE(r.started && r.finished);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(recorded(), args);
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(Programs, ConfiguredCommandLineKeepsBlanksQuotesAndSemicolons) {
  const fs::path prog = recorder("lab print;x");
  // Our folder holds a quote, which a Windows command line cannot carry in
  // a program name; start in it and name the program relative to it.
  const std::string line = R"("./lab print;x" 1 "DYMO LabelWriter 450" "a ""b"" ;c" \"d\" e;f)";
  Command c = command_from_line(line);
  c.work_dir = folder();
  const RunResult r = runner_.run(c);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(recorded(),
            (Args{"./lab print;x", "1", "DYMO LabelWriter 450", "a \"b\" ;c", "\"d\"", "e;f"}));
}

TEST_F(Programs, ExitCodeEnvironmentAndRedirection) {
  const fs::path prog = write_script("echo.sh", "cat; echo \"[$QEL_TEST]\"; pwd; exit 7\n");
  testkit::write_file(tmp_ / "in.txt", "wejście\n");
  Command c;
  c.argv = {prog.string()};
  c.env = {{"QEL_TEST", "x y"}};
  c.input = tmp_ / "in.txt";
  c.output = tmp_ / "out.txt";
  c.work_dir = tmp_.path();
  const RunResult r = runner_.run(c);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(testkit::read_file(tmp_ / "out.txt"),
            "wejście\n[x y]\n" + fs::canonical(tmp_.path()).string() + "\n");
}

TEST_F(Programs, ProgramThatCannotRunIsReported) {
  const struct {
    Command c;
    int error;
  } cases[] = {
      {Command{{(tmp_ / "brak.exe").string()}}, err::kFileNotFound},
      {Command{{"qel-no-such-program-anywhere"}}, err::kFileNotFound},
      {Command{{"/bin/true"}, tmp_ / "no-folder"}, err::kFileNotFound},
      {Command{}, err::kBadArgument},
  };
  for (const auto& k : cases) {
    errors_.clear();
    EXPECT_FALSE(runner_.run(k.c).started);
    EXPECT_FALSE(runner_.start(k.c));
    EXPECT_EQ(errors_.last().number, k.error) << (k.c.argv.empty() ? "" : k.c.argv[0]);
  }
  // Not executable: refused, not run through a shell.
  testkit::write_file(tmp_ / "plain.txt", "echo x\n");
  errors_.clear();
  EXPECT_FALSE(runner_.run(Command{{(tmp_ / "plain.txt").string()}}).started);
  EXPECT_EQ(errors_.last().number, err::kAccessDenied);
}

TEST_F(Programs, WaitEndsAtTheTimeOutAndStopsTheProgram) {
  const fs::path prog =
      write_script("slow.sh", "sleep 30 & echo $! > \"$(dirname \"$0\")/child.pid\"; wait\n");
  Command c;
  c.argv = {prog.string()};
  const RunResult r = runner_.run(c, 200);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.finished);
  // What the program started itself is stopped with it.
  const std::string child = testkit::read_file(folder() / "child.pid");
  const fs::path stat = "/proc/" + child.substr(0, child.find('\n')) + "/stat";
  auto ended = [&] {
    const std::string s = testkit::read_file(stat);  // a zombie waits for init to reap it
    return s.empty() || s.find(") Z ") != std::string::npos;
  };
  for (int i = 0; i < 100 && !ended(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(ended());
}

TEST_F(Programs, StartReturnsAtOnceAndTheProgramRunsOn) {
  const fs::path prog =
      write_script("later.sh", "sleep 0.2; printf '%s' \"$1\" > \"$(dirname \"$0\")/done.txt\"\n");
  Command c;
  c.argv = {prog.string(), "gotowe; ok"};
  ASSERT_TRUE(runner_.start(c));
  EXPECT_FALSE(fs::exists(folder() / "done.txt"));
  for (int i = 0; i < 300 && !fs::exists(folder() / "done.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(testkit::read_file(folder() / "done.txt"), "gotowe; ok");
}

}  // namespace
}  // namespace qel::device
