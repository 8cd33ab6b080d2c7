// Outside helper programs (label printing, fiscal driver, rate fetcher …)
// run from an argument vector, never through a shell, so that blanks,
// quotes and ";" in names and arguments reach the program unchanged.
// The system talks to them through hand-off files; this interface only
// starts them and, when asked, waits for their exit code.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error.h"

namespace qel::device {

struct Command {
  // argv[0] is the program: a path, or a bare name looked for on PATH.
  std::vector<std::string> argv{};
  std::filesystem::path work_dir{};                        // empty: the current folder
  std::vector<std::pair<std::string, std::string>> env{};  // set on top of ours
  std::filesystem::path input{};   // standard input from this file; empty: /dev/null
  std::filesystem::path output{};  // standard output (and errors) to this file; empty: ours
};

// A command from a configured command line (see command_line.h).
Command command_from_line(std::string_view line);

struct RunResult {
  bool started = false;   // false: the program could not be run (error reported)
  bool finished = false;  // false: still running when the wait ended; it was stopped
  int exit_code = -1;     // the program's exit status; 128 + n when signal n ended it
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Runs and waits for the end, at most `timeout_ms` when not 0; a program
  // still running then is stopped (with the programs it started itself).
  virtual RunResult run(const Command& c, int timeout_ms = 0) = 0;
  // Starts and returns at once; the program runs on by itself and nobody
  // waits for it. False when it could not be run (error reported).
  virtual bool start(const Command& c) = 0;
};

// The runner on this operating system.
class PosixProgramRunner : public ProgramRunner {
 public:
  explicit PosixProgramRunner(ErrorSink& errors) : errors_(errors) {}
  RunResult run(const Command& c, int timeout_ms = 0) override;
  bool start(const Command& c) override;

 private:
  ErrorSink& errors_;
};

}  // namespace qel::device
