// The one source of time. Nothing else reads the system clock, so tests
// drive time: a watcher of 30 seconds or a box that closes after 4 seconds
// runs in milliseconds under a TestClock.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/date.h"

namespace qel {

class Clock {
 public:
  using TimerId = int;
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
  Date today() const { return now().date(); }
  // Milliseconds on a steady scale, for measuring waits.
  virtual int64_t ticks_ms() const = 0;
  // Calls `fn` after `ms` (again every `ms` when `repeat`), from the event loop.
  virtual TimerId start_timer(int ms, bool repeat, std::function<void()> fn) = 0;
  virtual void stop_timer(TimerId id) = 0;
};

// Wall clock without an event loop of its own: timers need an owner that
// runs them (the window kit installs a Qt-driven clock in the program).
class SystemClock : public Clock {
 public:
  DateTime now() const override;
  int64_t ticks_ms() const override;
  TimerId start_timer(int ms, bool repeat, std::function<void()> fn) override;
  void stop_timer(TimerId id) override;
  // Runs the timers that are due; for programs without a Qt loop.
  void run_due();

 private:
  struct Timer {
    int64_t due;
    int period;
    bool repeat;
    std::function<void()> fn;
  };
  std::map<TimerId, Timer> timers_;
  TimerId next_ = 1;
};

// Time that moves only when the test says so.
class TestClock : public Clock {
 public:
  explicit TestClock(DateTime start = DateTime(*Date::from_ymd(2024, 1, 15), 9 * 3600000))
      : now_(start) {}
  DateTime now() const override { return now_; }
  int64_t ticks_ms() const override { return ticks_; }
  TimerId start_timer(int ms, bool repeat, std::function<void()> fn) override;
  void stop_timer(TimerId id) override { timers_.erase(id); }
  // Moves time on, firing every timer that falls due on the way, in order.
  void advance(int64_t ms);
  void set(DateTime t) { now_ = t; }
  int pending_timers() const { return static_cast<int>(timers_.size()); }

 private:
  struct Timer {
    int64_t due;
    int period;
    bool repeat;
    std::function<void()> fn;
  };
  DateTime now_;
  int64_t ticks_ = 0;
  std::map<TimerId, Timer> timers_;
  TimerId next_ = 1;
};

}  // namespace qel
