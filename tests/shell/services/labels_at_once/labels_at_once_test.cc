// Two workstations, each a process, write label files in one and the same
// second while the earlier files are still there: every file is one
// station's own, none is written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testkit/stations.h"
#include "testkit/temp_dir.h"

namespace qel::shell::services {
namespace {

TEST(LabelsAtOnce, TwoStationsInOneSecondNeverShareALabelFile) {
  constexpr int kFiles = 100;  // per station
  testkit::TempDir dir;
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= 2; ++k)
    args.push_back({dir.path().string(), std::to_string(k), std::to_string(kFiles)});
  const testkit::StationsRun r = testkit::run_stations(QEL_LABEL_WORKER, dir.path(), args);
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  std::set<std::string> lines;
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().extension() != ".LAB") continue;
    ++files;
    lines.insert(testkit::read_file(e.path()));
  }
  EXPECT_EQ(files, 2 * kFiles) << "files written over";
  std::set<std::string> want;
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= kFiles; ++i)
      want.insert("0000-00-00;" + std::to_string(k * 1000 + i) + ";K;N;L;1\r\n");
  EXPECT_EQ(lines, want);
}

}  // namespace
}  // namespace qel::shell::services
