// bench_check_sys: one whole run of a maintenance option on a data folder,
// unattended (the administrator check granted as in the installation's test
// mode), for timing from outside. Prints the run's peak resident memory.
//   bench_check_sys FOLDER OPTION
// Exit status: 0 when the option reached its end, 1 when it stopped early
// (its last message on standard error), 2 for a command line that cannot be used.
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "data/maintenance/check_sys.h"
#include "folder_context.h"

int main(int argc, char** argv) {
  int option = 0;
  std::string_view o = argc == 3 ? argv[2] : "";
  auto [end, ec] = std::from_chars(o.data(), o.data() + o.size(), option);
  if (argc != 3 || ec != std::errc() || end != o.data() + o.size() ||
      !std::filesystem::is_directory(argv[1])) {
    std::fputs("usage: bench_check_sys FOLDER OPTION\n", stderr);
    return 2;
  }
  qel::datagen::FolderContext fc(std::filesystem::absolute(argv[1]));
  qel::data::check_sys(fc.cx, option);
  struct rusage use {};
  if (::getrusage(RUSAGE_SELF, &use) == 0)
    std::printf("option %d peak RSS: %ld MB\n", option, use.ru_maxrss / 1024);
  if (fc.ends == 1) return 0;
  const char* last = fc.dialogs->shown().empty() ? "" : fc.dialogs->last().text.c_str();
  std::fprintf(stderr, "bench_check_sys: option %d stopped (%s)\n", option, last);
  return 1;
}
