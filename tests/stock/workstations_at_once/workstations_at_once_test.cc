// Four stock-operations windows, each a process, take workstations 1 to 4
// in one and the same second on a fresh data folder: every workstation gets
// work files of its own holding only its own lines, and STANOWIS one row
// per workstation. Repeated, since workstations share files only when they
// meet between the look at the folder and the creation of the files.
#include <gtest/gtest.h>

#include "trade/stations_at_once.h"

namespace qel::stock {
namespace {

TEST(WorkstationsAtOnce, FourWorkstationsGetFilesAndRowsOfTheirOwn) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(
      10, [] { return trade::testing::stations_at_once(QEL_WORKSTATION_WORKER, "Z", "MA"); },
      failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::stock
