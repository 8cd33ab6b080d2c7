// What every benchmark's own side needs: a stopwatch over a piece of work,
// and a table of the data folder filled in exclusive use, as a loader would.
// Header-only, since each benchmark is one program.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"

namespace qel::bench {

// Our cache budget in KiB (index pages and nodes, record copies): what the
// peer is given too.
inline long cache_kib() {
  const cdx::IndexOptions o;
  return static_cast<long>(
      (o.cache_pages * 512 + o.cache_nodes * 2048 + store::RecordCache::kDefaultBudget) / 1024);
}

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

// A row appended to FILL (see fill()).
inline bool add_row(store::Session& s, const std::vector<std::pair<std::string, Value>>& f) {
  return s.append_blank("FILL") && s.replace("FILL", f);
}

// Producer codes spread over the key space: "K" + digits in a shuffled order.
inline std::string code_of(int g) {
  return "K" + std::to_string((static_cast<long>(g) * 7919) % 1000003);
}

}  // namespace qel::bench
