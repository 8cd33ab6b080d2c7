// What the contractor process tests share: one script run by two qelsh
// stations at once, a table of the older program and the codes a table
// holds, both by python3-dbf.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testkit/qelsh_run.h"

namespace qel::contractors::testing {

// Both stations start together and are both waited for.
inline std::pair<testkit::QelshRun, testkit::QelshRun> on_two_stations(
    const std::function<testkit::QelshRun(const std::string&)>& run, const std::string& script) {
  testkit::QelshRun a, b;
  std::thread one([&] { a = run(script); });
  std::thread two([&] { b = run(script); });
  one.join();
  two.join();
  return {a, b};
}

// The codes of the records not marked deleted, read by another program
// than ours; `out` (when given) takes its output for the failure messages.
inline std::vector<int> codes_in(const std::filesystem::path& folder, const char* table,
                                 std::string* out = nullptr) {
  std::ofstream(folder / "codes.py")
      << "import dbf\nt = dbf.Table(r'" << (folder / table).string()
      << "')\nt.open()\nfor r in t:\n    if not dbf.is_deleted(r): print(int(r.kod))\n";
  std::string text;
  if (FILE* p = popen(("/usr/bin/python3 " + (folder / "codes.py").string()).c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  std::vector<int> codes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) codes.push_back(std::stoi(line));
  if (out) *out = text;
  return codes;
}

// A CP852 ODBIORCY.DBF of the older program in `folder`, made by python3-dbf
// with `appends` (Python statements appending to table `t`); whether it was.
inline bool older_contractor_table(const std::filesystem::path& folder,
                                   const std::string& appends) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "make.py";
  std::ofstream(script) << "import dbf\nt = dbf.Table(r'" << (folder / "ODBIORCY.DBF").string()
                        << "', 'kod N(6,0); nazwa C(25); nazwa_1 C(50); nazwa_2 C(50); "
                           "nazwa_3 C(50); nazwa_4 C(50); nip C(14)', codepage='cp852', "
                           "dbf_type='db3')\nt.open(dbf.READ_WRITE)\n"
                        << appends << "t.close()\n";
  const bool made = std::system(("/usr/bin/python3 " + script.string()).c_str()) == 0;
  std::filesystem::remove(script);
  return made;
}

}  // namespace qel::contractors::testing
