#include "testkit/qelsh_run.h"

#include "testkit/temp_dir.h"

namespace qel::testkit {

std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

QelshRun run_qelsh(const std::filesystem::path& program, const std::filesystem::path& folder,
                   const std::string& args, const std::string& input, bool without_display) {
  write_file(folder / "stdin.txt", input);
  const std::string cmd = "cd " + shell_quote(folder.string()) + " && " +
                          (without_display ? "env -u DISPLAY " : "") +
                          shell_quote(program.string()) + " " + args + " <stdin.txt 2>stderr.txt";
  QelshRun r;
  r.rc = run_command(cmd, &r.out, 60);
  r.err = read_file(folder / "stderr.txt");
  return r;
}

}  // namespace qel::testkit
