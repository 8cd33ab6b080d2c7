#include "platform/ui/qt_clock.h"

#include <QTimer>

namespace qel::ui {

QtClock::~QtClock() {
  for (auto& [id, t] : timers_) delete t;
}

Clock::TimerId QtClock::start_timer(int ms, bool repeat, std::function<void()> fn) {
  TimerId id = next_++;
  auto* t = new QTimer;
  t->setSingleShot(!repeat);
  t->setInterval(ms < 0 ? 0 : ms);
  t->setTimerType(Qt::PreciseTimer);
  QObject::connect(t, &QTimer::timeout, [this, id, repeat, fn = std::move(fn)] {
    if (!repeat) stop_timer(id);
    fn();
  });
  timers_[id] = t;
  t->start();
  return id;
}

void QtClock::stop_timer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  QTimer* t = it->second;
  timers_.erase(it);
  t->stop();
  // It may be stopped from its own timeout: let the emission finish first.
  t->deleteLater();
}

}  // namespace qel::ui
