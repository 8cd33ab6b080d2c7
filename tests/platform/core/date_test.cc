/*
 * Checks dates against known Julian day numbers, blank and impossible dates, date-time arithmetic
 * over midnight, and a test clock that moves only when advanced.
 */
#include "platform/core/date.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace qel {

TEST(Date, RoundTripsKnownDayNumbers) {
  struct Case {
    int y, m, d;
    int32_t jdn;
  } cases[] = {
      {2024, 2, 29, 2460370}, {1996, 7, 4, 2450269}, {2000, 1, 1, 2451545}, {1, 1, 1, 1721426}};
  for (auto c : cases) {
    auto d = Date::from_ymd(c.y, c.m, c.d);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->jdn(), c.jdn);
    EXPECT_EQ(d->year(), c.y);
    EXPECT_EQ(d->month(), c.m);
    EXPECT_EQ(d->day(), c.d);
  }
}

TEST(Date, EmptyAndInvalid) {
  EXPECT_TRUE(Date().empty());
  EXPECT_EQ(Date().dtos(), "        ");
  // Century years are leap only when divisible by 400, so 2100 has no 29 February and 2000 does.
  EXPECT_FALSE(Date::from_ymd(2023, 2, 29));
  EXPECT_FALSE(Date::from_ymd(2100, 2, 29));
  EXPECT_TRUE(Date::from_ymd(2000, 2, 29));
  EXPECT_TRUE(Date::from_dtos("        ")->empty());
  EXPECT_FALSE(Date::from_dtos("2024133"));
  EXPECT_EQ(Date::from_dtos("20240229")->dtos(), "20240229");
  // Days count from Sunday as 1.
  EXPECT_EQ(Date::from_ymd(2024, 2, 29)->dow(), 5);  // Thursday
}

TEST(DateTime, CarriesAcrossMidnight) {
  auto t = *DateTime::from_parts(2023, 12, 31, 23, 59, 59);
  auto u = t.plus_msecs(1000);
  EXPECT_EQ(u.date(), *Date::from_ymd(2024, 1, 1));
  EXPECT_EQ(u.msecs(), 0);
  EXPECT_DOUBLE_EQ(DateTime::seconds_between(t, u), 1.0);
  EXPECT_EQ(u.plus_msecs(-1000), t);
}

TEST(TestClock, FiresTimersInOrderWhileAdvancing) {
  TestClock clock;
  std::vector<std::string> fired;
  clock.start_timer(4000, false, [&] { fired.push_back("box"); });
  auto watch = clock.start_timer(30000, true, [&] { fired.push_back("watch"); });
  // In 61000 ms the one-shot timer fires at 4000 and the repeating one at 30000 and 60000; its
  // next turn, 90000, is not reached.
  clock.advance(61000);
  EXPECT_EQ(fired, (std::vector<std::string>{"box", "watch", "watch"}));
  clock.stop_timer(watch);
  // The one-shot timer left the list by firing, so stopping the repeating one empties it.
  EXPECT_EQ(clock.pending_timers(), 0);
  // The clock starts at 09:00.
  EXPECT_EQ(clock.now().msecs(), 9 * 3600000 + 61000);
}

}  // namespace qel
