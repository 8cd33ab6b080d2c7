// A fresh temporary folder per test, removed afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace qel::testkit {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes or reads a whole file as bytes.
void write_file(const std::filesystem::path& p, const std::string& bytes);
std::string read_file(const std::filesystem::path& p);

// Runs a command line through /bin/sh with a time limit; returns its exit code
// and fills `out` with what it printed on stdout. For peer programs in tests only.
int run_command(const std::string& cmd, std::string* out = nullptr, int timeout_s = 120);

}  // namespace qel::testkit
