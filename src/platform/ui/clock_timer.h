// A window's timer on the context's clock (never a Qt timer of its own), so
// that a test clock drives it: a watcher of 30 seconds runs in milliseconds.
// An interval of 0 stops it; changing the interval of a running timer starts
// its count again.
#pragma once
#include <QObject>
#include <functional>

#include "platform/core/clock.h"

namespace qel::ui {

class ClockTimer : public QObject {
  Q_OBJECT

 public:
  explicit ClockTimer(Clock& clock, int interval_ms = 0, QObject* parent = nullptr);
  ~ClockTimer() override;

  void set_interval(int ms);
  int interval() const { return interval_; }
  void set_handler(std::function<void()> fn) { handler_ = std::move(fn); }

  void start();
  void stop();
  // Starts the count again from now.
  void reset();
  bool running() const { return id_ != 0; }
  int fired() const { return fired_; }

 signals:
  void timeout();

 private:
  void tick();

  Clock& clock_;
  int interval_;
  Clock::TimerId id_ = 0;
  int fired_ = 0;
  std::function<void()> handler_;
};

}  // namespace qel::ui
