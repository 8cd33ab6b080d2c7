// qelsh run as a technician runs it: in a data folder as its current folder,
// statements on standard input or after -c.
#pragma once
#include <filesystem>
#include <string>

namespace qel::testkit {

struct QelshRun {
  int rc = -1;
  std::string out, err;
};

// `s` between single quotes for the shell.
std::string shell_quote(const std::string& s);

// Runs `program` with `args` in `folder`, feeding `input` on standard input;
// `without_display` hides DISPLAY from it.
QelshRun run_qelsh(const std::filesystem::path& program, const std::filesystem::path& folder,
                   const std::string& args, const std::string& input = {},
                   bool without_display = false);

}  // namespace qel::testkit
