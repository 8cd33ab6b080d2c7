// What the stations-at-once tests of the sales and the stock workstations
// share: one trial of four workstation processes taking stations 1 to 4 at
// the same moment on a fresh data folder, each writing five lines (indexes
// station * 100 + 1 ... 5) into its line file, and what went wrong in it.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "platform/text/codepage.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace qel::trade::testing {

inline constexpr int kStationsAtOnce = 4;

// `typ` is the kind of the STANOWIS rows ("S", "Z"), `prefix` that of the
// line file ("FA", "MA"). Empty when nothing went wrong.
inline std::string stations_at_once(const char* worker, const std::string& typ,
                                    const std::string& prefix) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStationsAtOnce; ++k)
    args.push_back({dir.path().string(), std::to_string(k)});
  const testkit::StationsRun r = testkit::run_stations(worker, dir.path(), args);
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  std::ostringstream wrong;
  for (size_t i = 0; i < r.statuses.size(); ++i)
    if (r.statuses[i] != 0) wrong << "station " << i + 1 << " not held; ";

  StationContext st(dir.path(), *DateTime::from_parts(2024, 3, 5, 9, 0, 0));
  if (!data::open_all(st.cx)) return "tables did not open";
  store::Session& s = *st.cx.session;
  std::map<int, int> rows;
  std::map<int, std::string> plik;
  s.scan(*s.area(s.area_of("STN")), [&] {
    if (txt(s, "STN", "typ") == typ && num(s, "STN", "magazyn") == 1) {
      const int n = static_cast<int>(num(s, "STN", "stanowis"));
      ++rows[n];
      plik[n] = text::alltrim(txt(s, "STN", "plik"));
    }
    return true;
  });
  for (const auto& [n, count] : rows)
    if (count != 1) wrong << count << " rows of station " << n << "; ";
  std::set<std::string> codes;
  for (int k = 1; k <= kStationsAtOnce; ++k) codes.insert(plik[k]);
  if (codes.size() != kStationsAtOnce) wrong << "stations share work files; ";
  for (int k = 1; k <= kStationsAtOnce; ++k) {
    store::UseOptions uo;
    uo.alias = "LINES_" + std::to_string(k);
    uo.area = -1;
    const auto file = data::data_file(st.cx, "MAG_01\\DOKS\\" + prefix + plik[k] + ".DBF");
    if (plik[k].empty() || !s.use(file, uo)) {
      wrong << "no line file of station " << k << "; ";
      continue;
    }
    std::vector<int> lines;
    s.scan(*s.area(s.area_of(uo.alias)), [&] {
      lines.push_back(static_cast<int>(num(s, uo.alias, "indeks")));
      return true;
    });
    std::vector<int> own;
    for (int i = 1; i <= 5; ++i) own.push_back(k * 100 + i);
    if (lines != own)
      wrong << "station " << k << " holds " << lines.size() << " lines, not its 5; ";
    s.close(s.area_of(uo.alias));
  }
  return wrong.str();
}

// Runs `trials` trials; the failed ones, one line each.
inline std::string failed_trials(int trials, const std::function<std::string()>& trial,
                                 int& failed) {
  failed = 0;
  std::string seen;
  for (int t = 1; t <= trials; ++t) {
    const std::string wrong = trial();
    if (wrong.empty()) continue;
    ++failed;
    seen += "trial " + std::to_string(t) + ": " + wrong + "\n";
  }
  return seen;
}

}  // namespace qel::trade::testing
