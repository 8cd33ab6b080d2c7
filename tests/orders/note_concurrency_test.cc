// Stations as real processes correct one line of one goods-issue note at
// the same moment: the stock card and the line end as after one correction.
#include <gtest/gtest.h>

#include "orders/notes_fixture.h"
#include "testkit/stations.h"

namespace qel::orders::testing {
namespace {

constexpr int kStations = 4;

class NoteConcurrency : public NotesTest {};

// Each station sets the line from 8 to 5. The first gives 3 back, 2 + 3 = 5; the others must see
// the stored 5 and move nothing. Four corrections reckoned from the old 8 would give back 12 and
// leave 14.
TEST_F(NoteConcurrency, StationsLoweringOneLineGiveItsStockBackOnce) {
  stock(100, 10, 2);
  const uint32_t rec = note(1, {{100, 8, 8}});
  const uint32_t line = s().recno("WYP");
  // The line's record number is read before this, as the files are closed here and opened again
  // only after the stations have ended.
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(rec), "5"});
  const testkit::StationsRun run = testkit::run_stations(QEL_NOTE_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0) << "the same quantity saved again";
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 5) << "3 given back once";
  EXPECT_DOUBLE_EQ(stored(line, "ilosc"), 5);
  EXPECT_DOUBLE_EQ(stored(line, "rezerwacja"), 5);
}

// Only 5 are available and each station wants 3 more, so four separate takings would need 12. Once
// the first has saved 8, the rest have no difference left to take. The exit statuses are not
// compared here, only the final card and line.
TEST_F(NoteConcurrency, StationsRaisingOneLineTakeTheStockOnce) {
  stock(100, 10, 5);
  const uint32_t rec = note(1, {{100, 5, 5}});
  const uint32_t line = s().recno("WYP");
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(rec), "8"});
  const testkit::StationsRun run = testkit::run_stations(QEL_NOTE_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 2) << "3 taken once";
  EXPECT_DOUBLE_EQ(stored(line, "ilosc"), 8);
  EXPECT_DOUBLE_EQ(stored(line, "rezerwacja"), 8);
}

}  // namespace
}  // namespace qel::orders::testing
