// Runs a fuzz target over its seed corpus, then over random mutations of the
// seeds for a bounded time. Exits non-zero only if the target crashes (which
// ends the process) — the target itself must never abort on bad input.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  double seconds = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--seconds=", 0) == 0) {
      seconds = std::stod(a.substr(10));
      continue;
    }
    std::filesystem::path p(a);
    if (!std::filesystem::exists(p)) continue;
    auto add = [&](const std::filesystem::path& f) {
      std::ifstream in(f, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (std::filesystem::is_directory(p)) {
      for (auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) add(e.path());
    } else {
      add(p);
    }
  }
  if (seeds.empty()) seeds.push_back({});
  for (auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  std::mt19937 rng(12345);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  size_t runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::vector<uint8_t> d = seeds[rng() % seeds.size()];
    int edits = 1 + rng() % 8;
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 4) {
        case 0:
          if (!d.empty()) d[rng() % d.size()] = static_cast<uint8_t>(rng());
          break;
        case 1:
          if (!d.empty()) d.resize(rng() % d.size());
          break;
        case 2:
          d.insert(d.begin() + (d.empty() ? 0 : rng() % d.size()), static_cast<uint8_t>(rng()));
          break;
        case 3:
          if (d.size() > 4) {
            size_t i = rng() % (d.size() - 4);
            uint32_t v = rng();
            std::memcpy(&d[i], &v, 4);
          }
          break;
      }
    }
    LLVMFuzzerTestOneInput(d.data(), d.size());
    ++runs;
  }
  std::printf("%zu seeds, %zu mutated runs, no crash\n", seeds.size(), runs);
  return 0;
}
