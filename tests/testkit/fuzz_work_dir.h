// The folder a fuzz target writes its files in: made once per process under
// the temporary folder and removed at exit. Header-only, since the targets
// link no test framework.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qel::testkit {

inline const std::filesystem::path& fuzz_work_dir(const char* target) {
  static const std::filesystem::path dir = [target] {
    std::string t =
        (std::filesystem::temp_directory_path() / ("qel-fuzz-" + std::string(target) + "-XXXXXX"))
            .string();
    // Without a folder of its own a target would write where others keep files.
    if (!mkdtemp(t.data())) std::abort();
    // Kept in a plain array, which outlives every destructor run at exit.
    static char made[4096];
    std::snprintf(made, sizeof made, "%s", t.c_str());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return std::filesystem::path(t);
  }();
  return dir;
}

}  // namespace qel::testkit
