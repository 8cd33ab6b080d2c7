// A folder that is costly to build (a verified data folder, the outcome of
// an import), built once per build of the test program and kept in the build
// tree, so that the test processes ctest starts, one per test, share it
// instead of building it each. Tests read it, or copy it to change it; none
// may change it in place. A rebuilt program builds a fresh one and drops the
// ones of its earlier builds.
#pragma once
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

namespace qel::data::testing {

inline std::filesystem::path cached_folder(
    const std::string& name, const std::function<void(const std::filesystem::path&)>& build) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
  fs::path root = fs::path(QEL_BINARY_DIR) / "test-cache";
  std::string prefix = exe.filename().string() + "-" + name + "-";
  fs::path done = root / (prefix + std::to_string(stamp));
  if (fs::exists(done / ".complete", ec)) return done;
  fs::create_directories(root, ec);
  for (const auto& e : fs::directory_iterator(root, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0 && e.path() != done)
      fs::remove_all(e.path(), ec);
  fs::path work = root / ("building-" + prefix + std::to_string(getpid()));
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  build(work);
  // A folder built while the disk was full is not kept: the mark's own write
  // fails then, and the next test process builds it again.
  std::ofstream mark(work / ".complete");
  mark << "built\n";
  mark.close();
  if (!mark) {
    fs::remove_all(work, ec);
    return work;
  }
  fs::rename(work, done, ec);
  if (ec) fs::remove_all(work, ec);  // another process was first
  return done;
}

}  // namespace qel::data::testing
