// games2 "Powinowactwa" of the "Rozrywka" popup: how well two persons'
// cycles agree today, as bars. Modal, always on top and centred; closes
// through "Powrót do pracy". A date typed into a box redraws at once when
// the dates allow it; otherwise the previous drawing stays.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "platform/core/date.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

class Games2 : public ui::Window {
 public:
  explicit Games2(Context& cx, QWidget* parent = nullptr);
  QLineEdit& first_box() { return *first_; }
  QLineEdit& second_box() { return *second_; }
  QLabel& line(int i) { return *lines_[static_cast<size_t>(i)]; }
  QFrame& bar(int i) { return *bars_[static_cast<size_t>(i)]; }
  // draw_pow(dt_ur1, dt_ur2).
  void draw_pow(Date birth1, Date birth2);
  void dates_changed();

 private:
  Context& cx_;
  QLineEdit *first_, *second_;
  std::array<QLabel*, 3> lines_{};
  std::array<QFrame*, 3> bars_{};
};

// game2: opens the window modal and releases it when it closes.
void game2(Context& cx);

}  // namespace qel::shell::services
