// What every benchmark's own side needs: a stopwatch over a piece of work,
// and a table of the data folder filled in exclusive use, as a loader would.
// Header-only, since each benchmark is one program.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/store/session.h"

namespace qel::bench {

// Seconds `fn` took on the steady clock.
inline double seconds(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Opens `file` exclusively as FILL in a spare area, runs `rows` (which
// appends through that alias) and closes it; false when either fails.
inline bool fill(store::Session& s, const std::filesystem::path& file,
                 const std::function<bool()>& rows) {
  store::UseOptions uo;
  uo.alias = "FILL";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = 32000;
  if (!s.use(file, uo)) return false;
  const bool ok = rows();
  s.close(32000);
  return ok;
}

}  // namespace qel::bench
