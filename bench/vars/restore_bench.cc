// RESTORE FROM of one settings group of 500 variables (texts, numbers,
// dates, logicals, as the groups mix them), and SAVE TO of the same group.
// The goal is well under a millisecond per variable; one restore of all 500
// should take well under a millisecond in total.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/vars/var_store.h"

namespace {

std::filesystem::path group_file() {
  static const std::filesystem::path file = [] {
    auto p = std::filesystem::temp_directory_path() / "qel-bench-group500.mem";
    qel::vars::VarStore s;
    for (int i = 0; i < 500; ++i) {
      const std::string n = "grp_" + std::to_string(i);
      switch (i % 4) {
        case 0:
          s.declare(n, qel::Value("Tekst ustawienia nr " + std::to_string(i) + " żółw"));
          break;
        case 1:
          s.declare(n, qel::Value(i * 1.25, 2));
          break;
        case 2:
          s.declare(n, qel::Value(*qel::Date::from_ymd(2024, 1, 1 + i % 28)));
          break;
        default:
          s.declare(n, qel::Value(i % 2 == 0));
          break;
      }
    }
    s.save(p);
    return p;
  }();
  return file;
}

void BM_RestoreGroupOf500(benchmark::State& state) {
  const auto file = group_file();
  for (auto _ : state) {
    qel::vars::VarStore s;
    if (!s.restore(file, qel::vars::Restore::Additive)) state.SkipWithError("restore failed");
    benchmark::DoNotOptimize(s.size());
  }
  state.counters["per_variable"] =
      benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RestoreGroupOf500)->Unit(benchmark::kMicrosecond);

void BM_SaveGroupOf500(benchmark::State& state) {
  qel::vars::VarStore s;
  s.restore(group_file());
  const auto out = std::filesystem::temp_directory_path() / "qel-bench-save500.mem";
  for (auto _ : state) benchmark::DoNotOptimize(s.save(out, qel::vars::Selection::like("grp_*")));
}
BENCHMARK(BM_SaveGroupOf500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
