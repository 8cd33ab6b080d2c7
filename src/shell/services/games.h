// The two pastimes of the "Rozrywka" popup: games1 "Biorytmy" (the chart of
// one person's three cycles around a chosen day) and games2 "Powinowactwa"
// (how well two persons' cycles agree today, as bars). Both are modal,
// always on top and centred, and close through "Powrót do pracy". A date
// typed into a box redraws at once when the dates allow it; otherwise the
// previous drawing stays.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <vector>

#include "platform/core/date.h"
#include "platform/ui/window.h"
#include "shell/services/biorhythm.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// The drawing area: paints the shapes of the last drawing.
class BioChart : public QWidget {
 public:
  explicit BioChart(QWidget* parent = nullptr);
  void set_shapes(std::vector<Shape> s);
  const std::vector<Shape>& shapes() const { return shapes_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<Shape> shapes_;
};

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

// game1 and game2: open the window modal and release it when it closes.
void game1(Context& cx);
void game2(Context& cx);

}  // namespace qel::shell::services
