#include "platform/ui/qt_clock.h"

#include "ui_testkit.h"

namespace qel::ui {
namespace {

TEST(QtClockTest, TimersRunFromTheEventLoop) {
  QtClock clock;
  int once = 0, repeated = 0;
  clock.start_timer(5, false, [&] { ++once; });
  Clock::TimerId rep = 0;
  rep = clock.start_timer(2, true, [&] {
    if (++repeated == 3) clock.stop_timer(rep);  // stopped from its own call
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return once == 1 && repeated == 3; }, 2000));
  QTest::qWait(20);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  EXPECT_EQ(clock.running_timers(), 0);
}

TEST(QtClockTest, AStoppedTimerNeverFiresAndTimeIsTheSystems) {
  QtClock clock;
  bool fired = false;
  auto id = clock.start_timer(1, false, [&] { fired = true; });
  clock.stop_timer(id);
  QTest::qWait(20);
  EXPECT_FALSE(fired);
  SystemClock sys;
  EXPECT_LE(DateTime::seconds_between(clock.now(), sys.now()), 2.0);
  EXPECT_FALSE(clock.now().empty());
}

}  // namespace
}  // namespace qel::ui
