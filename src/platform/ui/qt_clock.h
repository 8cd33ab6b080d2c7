// The program's clock: wall time from the system clock, timers run by the
// Qt event loop. Tests use qel::TestClock instead.
#pragma once
#include <map>

#include "platform/core/clock.h"

class QTimer;

namespace qel::ui {

class QtClock : public Clock {
 public:
  QtClock() = default;
  ~QtClock() override;
  QtClock(const QtClock&) = delete;
  QtClock& operator=(const QtClock&) = delete;

  DateTime now() const override { return system_.now(); }
  int64_t ticks_ms() const override { return system_.ticks_ms(); }
  TimerId start_timer(int ms, bool repeat, std::function<void()> fn) override;
  void stop_timer(TimerId id) override;
  int running_timers() const { return static_cast<int>(timers_.size()); }

 private:
  SystemClock system_;
  std::map<TimerId, QTimer*> timers_;
  TimerId next_ = 1;
};

}  // namespace qel::ui
