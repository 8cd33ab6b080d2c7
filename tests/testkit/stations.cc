#include "testkit/stations.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace qel::testkit {

namespace fs = std::filesystem;

StationsRun run_stations(const std::string& program, const fs::path& folder,
                         const std::vector<std::vector<std::string>>& args, int timeout_s) {
  std::error_code ec;
  fs::remove(folder / "go", ec);
  for (size_t k = 1; k <= args.size(); ++k) fs::remove(folder / ("ready." + std::to_string(k)), ec);
  std::vector<pid_t> pids;
  for (const auto& a : args) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), a.begin(), a.end());
    std::vector<char*> argv;
    for (auto& s : all) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    pids.push_back(pid);
  }
  StationsRun run;
  run.statuses.assign(pids.size(), -1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  auto in_time = [&] { return std::chrono::steady_clock::now() < deadline; };
  auto all_ready = [&] {
    for (size_t k = 1; k <= pids.size(); ++k)
      if (!fs::exists(folder / ("ready." + std::to_string(k)), ec)) return false;
    return true;
  };
  while (!(run.ready = all_ready()) && in_time())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (run.ready) std::ofstream(folder / "go") << "go";
  std::vector<bool> done(pids.size(), false);
  for (;;) {
    bool all = true;
    for (size_t i = 0; i < pids.size(); ++i) {
      if (done[i] || pids[i] <= 0) {
        done[i] = true;
        continue;
      }
      int st = 0;
      if (waitpid(pids[i], &st, WNOHANG) == pids[i]) {
        done[i] = true;
        run.statuses[i] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      } else {
        all = false;
      }
    }
    if (all) {
      run.ended = true;
      break;
    }
    if (!run.ready || !in_time()) {
      for (size_t i = 0; i < pids.size(); ++i)
        if (!done[i] && pids[i] > 0) {
          kill(pids[i], SIGKILL);
          waitpid(pids[i], nullptr, 0);
        }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.ended = run.ended && run.ready;
  return run;
}

void ready_and_wait(const fs::path& folder, const std::string& station) {
  std::ofstream(folder / ("ready." + station)) << station;
  std::error_code ec;
  while (!fs::exists(folder / "go", ec)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace qel::testkit
