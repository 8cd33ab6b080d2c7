// A store_worker child with a pipe to its stdin and one from its stdout, for
// tests that run real processes on one table (and kill them).
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace qel::store::testing {

class WorkerProcess {
 public:
  WorkerProcess(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~WorkerProcess() {
    close_stdin();
    if (pid_ > 0) wait();
    if (from_ >= 0) close(from_);
  }
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // One line of output ("" at EOF).
  std::string line() {
    std::string l;
    char c;
    while (::read(from_, &c, 1) == 1) {
      if (c == '\n') return l;
      l += c;
    }
    return l;
  }
  // One line to the worker's input.
  void send(const std::string& l) {
    const std::string out = l + "\n";
    if (to_ >= 0 && ::write(to_, out.data(), out.size()) < 0) close_stdin();
  }
  void close_stdin() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }
  void kill_now() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  // Exit status; -1 when killed.
  int wait() {
    int st = 0;
    if (pid_ > 0 && waitpid(pid_, &st, 0) == pid_) pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// Lets the worker run until it has printed "A <n>" for n >= `at_least`, kills
// it, and gives the last n it printed (the appends that returned); -1 when it
// printed something else first.
inline long kill_after(WorkerProcess& w, long at_least) {
  long returned = 0;
  while (returned < at_least) {
    const std::string l = w.line();
    if (l.substr(0, 2) != "A ") return -1;
    returned = std::stol(l.substr(2));
  }
  w.kill_now();
  // Lines already in the pipe are appends that returned too.
  for (std::string l = w.line(); l.substr(0, 2) == "A "; l = w.line())
    returned = std::stol(l.substr(2));
  w.wait();
  return returned;
}

}  // namespace qel::store::testing
