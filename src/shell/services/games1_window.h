// games1 "Biorytmy" of the "Rozrywka" popup: the chart of one person's
// three cycles around a chosen day. Modal, always on top and centred; closes
// through "Powrót do pracy". A date typed into a box redraws at once when
// the dates allow it; otherwise the previous drawing stays.
#pragma once
#include <QLineEdit>

#include "platform/core/date.h"
#include "platform/ui/window.h"
#include "shell/services/bio_chart.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

class Games1 : public ui::Window {
 public:
  explicit Games1(Context& cx, QWidget* parent = nullptr);
  QLineEdit& birth_box() { return *birth_; }
  QLineEdit& day_box() { return *day_; }
  BioChart& chart() { return *chart_; }
  // draw_bio(dat_ur, dat_ak).
  void draw_bio(Date birth, Date day);
  // After a change typed in a box.
  void dates_changed();

 private:
  Context& cx_;
  QLineEdit *birth_, *day_;
  BioChart* chart_;
};

// game1: opens the window modal and releases it when it closes.
void game1(Context& cx);

}  // namespace qel::shell::services
