// The write locks the kernel holds on the files of a data folder (record
// and table locks; the open-mode byte is a read lock), each as
// "file start": what a routine leaves behind when it did not let go.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qel::trade::testing {

inline std::vector<std::string> write_locks_in(const std::filesystem::path& folder) {
  std::map<std::string, std::string> names;  // inode -> file name
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    // A change journal's slot stays claimed while its table is open.
    if (e.path().extension() == ".jrn") continue;
    if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0)
      names[std::to_string(st.st_ino)] = e.path().filename().string();
  }
  std::ifstream locks("/proc/locks");
  std::vector<std::string> out;
  for (std::string line; std::getline(locks, line);) {
    std::istringstream in(line);
    std::string number, kind, advisory, rw, pid, where, start;
    in >> number >> kind >> advisory >> rw >> pid >> where >> start;
    if (kind == "->" || rw != "WRITE") continue;
    auto it = names.find(where.substr(where.rfind(':') + 1));
    if (it != names.end()) out.push_back(it->second + " " + start);
  }
  return out;
}

}  // namespace qel::trade::testing
