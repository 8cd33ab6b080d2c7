// Two workstations, each a process, name repair copies of one table in one
// and the same second: no name is given to both, so neither copy of the
// damaged records is written over by the other's.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testkit/stations.h"
#include "testkit/temp_dir.h"

namespace qel::data {
namespace {

TEST(RepairCopyNames, TwoStationsInOneSecondNeverShareACopy) {
  constexpr int kCopies = 100;  // per station
  testkit::TempDir dir;
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= 2; ++k)
    args.push_back({dir.path().string(), std::to_string(k), std::to_string(kCopies)});
  const testkit::StationsRun r = testkit::run_stations(QEL_COPY_NAME_WORKER, dir.path(), args);
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  std::set<std::string> names;
  for (int k = 1; k <= 2; ++k) {
    std::ifstream in(dir.path() / ("names." + std::to_string(k)));
    for (std::string line; std::getline(in, line);) names.insert(line);
  }
  EXPECT_EQ(names.size(), 2u * kCopies) << "copies named alike";
}

}  // namespace
}  // namespace qel::data
