// The repair a user starts by answering yes in a qelsh run: a table that
// cannot be refilled or whose header is damaged stays byte for byte as it
// was, and the user is told it was not repaired and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::data {
namespace {

class RepairProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(dir.path() / "t.dbf");
    auto r = qelsh("", "CREATE TABLE t (k N(6), a C(10)); APPEND BLANK; REPLACE k WITH 1");
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  testkit::QelshRun qelsh(const std::string& args, const std::string& statements) {
    return testkit::run_qelsh(QEL_QELSH, dir.path(),
                              args + " -c " + testkit::shell_quote(statements), {}, true);
  }
  std::string bytes() {
    std::ifstream f(dir.path() / "t.dbf", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  void poke(std::streamoff at, const std::string& b) {
    std::fstream f(dir.path() / "t.dbf", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  // The tables and repair files of the folder (not the run's own output).
  std::vector<std::string> tables() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("t")) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  testkit::TempDir dir;
};

TEST_F(RepairProcess, ATableThatCannotBeRefilledStaysAsItWas) {
  poke(43, "X");  // a letter in the numeric field: read into the copy, refused on the way back
  const std::string before = bytes();
  auto r = qelsh("-e --answer yes", "USE t");
  EXPECT_EQ(bytes(), before);
  EXPECT_NE(r.err.find("nie został naprawiony i pozostał bez zmian, odczytane rekordy są w pliku"),
            std::string::npos)
      << r.err;
  const auto left = tables();
  ASSERT_EQ(left.size(), 2u) << "the table and its copy, nothing left over";
  r = qelsh("", "USE " + left[1].substr(0, left[1].size() - 4) + "; ? RECCOUNT()");
  EXPECT_EQ(r.out, "1\n") << r.err;
}

TEST_F(RepairProcess, ADamagedHeaderIsNamedAndTheTableKept) {
  struct Case {
    const char* name;
    std::streamoff at;
    std::string bytes;
  };
  const Case cases[] = {{"record length 0", 10, std::string(2, '\0')},
                        {"header length 10", 8, std::string("\x0a\0", 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    poke(c.at, c.bytes);
    const std::string before = bytes();
    auto r = qelsh("-e --answer yes", "USE t");
    EXPECT_EQ(bytes(), before);
    EXPECT_NE(r.err.find("nie został naprawiony - jego nagłówek jest uszkodzony"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Zamykanie po awarii"), std::string::npos) << r.err;
    EXPECT_EQ(tables(), std::vector<std::string>{"t.dbf"});
  }
}

}  // namespace
}  // namespace qel::data
