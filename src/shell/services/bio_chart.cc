#include "shell/services/bio_chart.h"

#include <QPainter>

#include "shell/services/games_kit.h"

namespace qel::shell::services {
namespace {

constexpr int kChartWidth = 1040;
constexpr int kChartHeight = 330;

}  // namespace

BioChart::BioChart(QWidget* parent) : QWidget(parent) {
  setObjectName("pole_wykres");
  setFixedSize(kChartWidth, kChartHeight);
}

void BioChart::set_shapes(std::vector<Shape> s) {
  shapes_ = std::move(s);
  update();
}

void BioChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Shape& s : shapes_) {
    const QColor c = games::colour(s.colour);
    if (s.kind == Shape::Kind::Dot) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRect(s.x, s.y, s.w, s.h));
    } else {
      p.fillRect(QRect(s.x, s.y, s.w, s.h), c);
    }
  }
}

}  // namespace qel::shell::services
