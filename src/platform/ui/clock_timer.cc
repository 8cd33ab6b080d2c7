#include "platform/ui/clock_timer.h"

namespace qel::ui {

ClockTimer::ClockTimer(Clock& clock, int interval_ms, QObject* parent)
    : QObject(parent), clock_(clock), interval_(interval_ms) {}

ClockTimer::~ClockTimer() {
  stop();
}

void ClockTimer::set_interval(int ms) {
  interval_ = ms;
  if (running()) reset();
}

void ClockTimer::start() {
  if (running()) return;
  if (interval_ <= 0) return;
  id_ = clock_.start_timer(interval_, true, [this] { tick(); });
}

void ClockTimer::stop() {
  if (!running()) return;
  clock_.stop_timer(id_);
  id_ = 0;
}

void ClockTimer::reset() {
  stop();
  start();
}

void ClockTimer::tick() {
  ++fired_;
  if (handler_) handler_();
  emit timeout();
}

}  // namespace qel::ui
