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
  // The script and the errors lie outside the data folder, each run its own,
  // so that runs at once in one folder never read each other's.
  TempDir io;
  const std::filesystem::path in = io / "stdin.txt", err = io / "stderr.txt";
  write_file(in, input);
  const std::string cmd = "cd " + shell_quote(folder.string()) + " && " +
                          (without_display ? "env -u DISPLAY " : "") +
                          shell_quote(program.string()) + " " + args + " <" +
                          shell_quote(in.string()) + " 2>" + shell_quote(err.string());
  QelshRun r;
  r.rc = run_command(cmd, &r.out, 60);
  r.err = read_file(err);
  return r;
}

}  // namespace qel::testkit
