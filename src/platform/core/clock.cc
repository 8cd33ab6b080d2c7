#include "platform/core/clock.h"

#include <chrono>
#include <ctime>
#include <vector>

namespace qel {

DateTime SystemClock::now() const {
  using namespace std::chrono;
  auto tp = system_clock::now();
  std::time_t t = system_clock::to_time_t(tp);
  std::tm lt{};
  localtime_r(&t, &lt);
  int ms = static_cast<int>(duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000);
  auto dt = DateTime::from_parts(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour,
                                 lt.tm_min, lt.tm_sec, ms);
  return dt ? *dt : DateTime();
}

int64_t SystemClock::ticks_ms() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock::TimerId SystemClock::start_timer(int ms, bool repeat, std::function<void()> fn) {
  TimerId id = next_++;
  timers_[id] = Timer{ticks_ms() + ms, ms, repeat, std::move(fn)};
  return id;
}

void SystemClock::stop_timer(TimerId id) {
  timers_.erase(id);
}

void SystemClock::run_due() {
  int64_t t = ticks_ms();
  std::vector<TimerId> due;
  for (auto& [id, tm] : timers_)
    if (tm.due <= t) due.push_back(id);
  for (TimerId id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    auto fn = it->second.fn;
    if (it->second.repeat)
      it->second.due = t + it->second.period;
    else
      timers_.erase(it);
    fn();
  }
}

Clock::TimerId TestClock::start_timer(int ms, bool repeat, std::function<void()> fn) {
  TimerId id = next_++;
  timers_[id] = Timer{ticks_ + ms, ms, repeat, std::move(fn)};
  return id;
}

void TestClock::advance(int64_t ms) {
  int64_t end = ticks_ + ms;
  for (;;) {
    TimerId first = 0;
    int64_t due = end + 1;
    for (auto& [id, tm] : timers_)
      if (tm.due < due) {
        due = tm.due;
        first = id;
      }
    if (first == 0) break;
    now_ = now_.plus_msecs(due - ticks_);
    ticks_ = due;
    auto it = timers_.find(first);
    auto fn = it->second.fn;
    if (it->second.repeat)
      it->second.due = due + (it->second.period > 0 ? it->second.period : 1);
    else
      timers_.erase(it);
    fn();
  }
  // A timer may itself have moved time past `end` (a box waiting out its time-out).
  if (end > ticks_) {
    now_ = now_.plus_msecs(end - ticks_);
    ticks_ = end;
  }
}

}  // namespace qel
