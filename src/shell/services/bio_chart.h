// The drawing area of the pastimes: paints the shapes of the last drawing.
#pragma once
#include <QWidget>
#include <vector>

#include "shell/services/biorhythm.h"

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

}  // namespace qel::shell::services
