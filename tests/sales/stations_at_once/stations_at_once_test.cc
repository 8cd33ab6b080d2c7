// Four sales workstations, each a process, take stations 1 to 4 in one and
// the same second on a fresh data folder: every station gets work files of
// its own holding only its own lines, and STANOWIS one row per station.
// Repeated, since stations share files only when they meet between the
// look at the folder and the creation of the files.
#include <gtest/gtest.h>

#include "trade/stations_at_once.h"

namespace qel::sales {
namespace {

TEST(StationsAtOnce, FourStationsGetFilesAndRowsOfTheirOwn) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(
      10, [] { return trade::testing::stations_at_once(QEL_STATION_WORKER, "S", "FA"); }, failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::sales
