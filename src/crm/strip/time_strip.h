// The time strip widget: hour ticks from 07:00 to 21:00 (12:00 and 16:00
// heavier), the labels "6:00", "12:00", "16:00", "22:00", a bar per task
// with its tooltip, a marker with the time under the pointer, and a click
// that hands that time to the owner.
#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "crm/strip/day_strip.h"

class QLabel;

namespace qel::crm {

class TimeStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TimeStrip(QWidget* parent = nullptr);

  void set_bars(std::vector<StripBar> bars);
  const std::vector<StripBar>& bars() const { return bars_; }
  // The time of a click, HH:MM.
  void on_pick(std::function<void(const std::string&)> fn) { pick_ = std::move(fn); }
  // The bar under x (widget pixels); null when none.
  const StripBar* bar_at(int x) const;
  QLabel* time_label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  double fraction(int x) const;
  int x_of(int minutes) const;

  std::vector<StripBar> bars_;
  std::function<void(const std::string&)> pick_;
  QLabel* label_ = nullptr;
  int marker_ = -1;
};

}  // namespace qel::crm
