// fork and execve with a close-on-exec pipe that carries the child's errno
// back, so a program that cannot be run is reported by the caller, not
// discovered later as exit code 127. Between fork and execve the child
// makes only async-signal-safe calls: the parent prepares every string.
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/device/command_line.h"
#include "platform/device/os_error.h"
#include "platform/device/programs.h"

extern char** environ;

namespace qel::device {
namespace {

// Which step of the child failed, sent with its errno.
enum Step : int { kStepWorkDir = 1, kStepInput, kStepOutput, kStepExec, kStepFork };

struct Prepared {
  std::string path;
  std::vector<std::string> args, env;
  std::vector<char*> argv, envp;
  std::string work_dir, input, output;
};

bool is_executable_file(const std::string& p) {
  return access(p.c_str(), X_OK) == 0 && !std::filesystem::is_directory(p);
}

std::optional<std::string> find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* env_path = std::getenv("PATH");
  const std::string dirs = env_path ? env_path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string cand = dir + "/" + name;
    if (is_executable_file(cand)) return cand;
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<std::string> merged_environment(const Command& c) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string kv = *e;
    bool replaced = false;
    for (const auto& [k, v] : c.env) replaced |= kv.compare(0, k.size() + 1, k + "=") == 0;
    if (!replaced) out.push_back(kv);
  }
  for (const auto& [k, v] : c.env) out.push_back(k + "=" + v);
  return out;
}

bool prepare(const Command& c, Prepared& p, ErrorSink& errors) {
  if (c.argv.empty() || c.argv[0].empty()) {
    errors.raise(err::kBadArgument, "Brak nazwy programu.", "RUN", "device");
    return false;
  }
  const auto path = find_program(c.argv[0]);
  if (!path) {
    report_os_error(errors, ENOENT, OsOp::Run, c.argv[0], "RUN");
    return false;
  }
  p.path = *path;
  p.args = c.argv;
  p.env = merged_environment(c);
  for (auto& a : p.args) p.argv.push_back(a.data());
  p.argv.push_back(nullptr);
  for (auto& e : p.env) p.envp.push_back(e.data());
  p.envp.push_back(nullptr);
  p.work_dir = c.work_dir.string();
  p.input = c.input.empty() ? "/dev/null" : c.input.string();
  p.output = c.output.string();
  return true;
}

[[noreturn]] void child_fail(int fd, Step step) {
  const int msg[2] = {step, errno};
  ssize_t ignored = write(fd, msg, sizeof msg);
  (void)ignored;
  _exit(127);
}

bool move_fd(int from, int to) {
  if (from == to) return true;
  const bool ok = dup2(from, to) >= 0;
  close(from);
  return ok;
}

[[noreturn]] void exec_child(const Prepared& p, int err_fd) {
  sigset_t none;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);  // an ignored SIGPIPE would survive execve
  if (!p.work_dir.empty() && chdir(p.work_dir.c_str()) != 0) child_fail(err_fd, kStepWorkDir);
  const int in = open(p.input.c_str(), O_RDONLY);
  if (in < 0 || !move_fd(in, 0)) child_fail(err_fd, kStepInput);
  if (!p.output.empty()) {
    const int out = open(p.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 2) < 0 || !move_fd(out, 1)) child_fail(err_fd, kStepOutput);
  }
  // Descriptors of ours that lack close-on-exec must not leak into helpers.
  if (err_fd > 3) close_range(3, err_fd - 1, 0);
  close_range(err_fd + 1, ~0U, 0);
  execve(p.path.c_str(), p.argv.data(), p.envp.data());
  child_fail(err_fd, kStepExec);
}

void report_child_failure(ErrorSink& errors, const Prepared& p, const int msg[2]) {
  std::string what = p.args[0];
  if (msg[0] == kStepWorkDir) what = p.work_dir;
  if (msg[0] == kStepInput) what = p.input;
  if (msg[0] == kStepOutput) what = p.output;
  report_os_error(errors, msg[1], OsOp::Run, what, "RUN " + p.args[0]);
}

// Reads the child's failure message; false (nothing) when execve succeeded.
bool read_failure(int fd, int msg[2]) {
  size_t got = 0;
  char* buf = reinterpret_cast<char*>(msg);
  while (got < 2 * sizeof(int)) {
    const ssize_t n = read(fd, buf + got, 2 * sizeof(int) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == 2 * sizeof(int);
}

void reap(pid_t pid, int* status) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (status) *status = st;
}

// Waits up to `ms` for the child to end; true with its status when it did.
bool wait_for(pid_t pid, int ms, int& status) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd pf{pidfd, POLLIN, 0};
    int r;
    while ((r = poll(&pf, 1, ms)) < 0 && errno == EINTR) {
    }
    close(pidfd);
    return r > 0 && waitpid(pid, &status, 0) == pid;
  }
  // Kernels without pidfd: look again every few milliseconds.
  for (int waited = 0;; waited += 5) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    if (waited >= ms) return false;
    usleep(5000);
  }
}

void stop_group(pid_t pid) {
  kill(-pid, SIGTERM);
  int status = 0;
  if (wait_for(pid, 1000, status)) return;
  kill(-pid, SIGKILL);
  reap(pid, nullptr);
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Starts the program; for `detached` through an intermediate child that
// ends at once, so the program is nobody's child and leaves no zombie.
pid_t spawn(const Prepared& p, bool detached, ErrorSink& errors) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    report_os_error(errors, errno, OsOp::Run, p.args[0], "RUN " + p.args[0]);
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (detached) {
      setsid();
      const pid_t grandchild = fork();
      if (grandchild < 0) child_fail(fds[1], kStepFork);
      if (grandchild > 0) _exit(0);
    } else {
      setpgid(0, 0);  // its own group, so a time-out stops what it started too
    }
    exec_child(p, fds[1]);
  }
  const int fork_errno = errno;
  close(fds[1]);
  int msg[2] = {0, 0};
  const bool failed = pid > 0 && read_failure(fds[0], msg);
  close(fds[0]);
  if (pid < 0) {
    report_os_error(errors, fork_errno, OsOp::Run, p.args[0], "RUN " + p.args[0]);
    return -1;
  }
  if (detached || failed) reap(pid, nullptr);
  if (failed) {
    report_child_failure(errors, p, msg);
    return -1;
  }
  return pid;
}

}  // namespace

Command command_from_line(std::string_view line) {
  Command c;
  c.argv = split_command_line(line);
  return c;
}

RunResult PosixProgramRunner::run(const Command& c, int timeout_ms) {
  RunResult r;
  Prepared p;
  if (!prepare(c, p, errors_)) return r;
  const pid_t pid = spawn(p, false, errors_);
  if (pid < 0) return r;
  r.started = true;
  int status = 0;
  if (timeout_ms > 0 && !wait_for(pid, timeout_ms, status)) {
    stop_group(pid);
    return r;
  }
  if (timeout_ms <= 0) reap(pid, &status);
  r.finished = true;
  r.exit_code = exit_code_of(status);
  return r;
}

bool PosixProgramRunner::start(const Command& c) {
  Prepared p;
  return prepare(c, p, errors_) && spawn(p, true, errors_) >= 0;
}

}  // namespace qel::device
