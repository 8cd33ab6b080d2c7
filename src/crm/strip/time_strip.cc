/*
 * Paints one day's bars and hour ticks across the widget and turns the pointer's x into a time.
 * x_of maps minutes after 6:00 to pixels for painting and hit tests; fraction goes the other way
 * for strip_time. Mouse moves set marker_ and the label, and paintEvent draws the marker last,
 * over bars and ticks.
 */
#include "crm/strip/time_strip.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace qel::crm {

namespace {

QString tip_text(const std::string& tip) {
  QString t = QString::fromStdString(tip);
  t.replace('\r', '\n');
  return t;
}

}  // namespace

TimeStrip::TimeStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("pasek");
  setMouseTracking(true);
  setMinimumHeight(40);
  label_ = new QLabel(this);
  label_->setObjectName("lbl_czas");
  label_->hide();
}

void TimeStrip::set_bars(std::vector<StripBar> bars) {
  bars_ = std::move(bars);
  update();
}

double TimeStrip::fraction(int x) const {
  return width() > 0 ? static_cast<double>(x) / width() : 0;
}

int TimeStrip::x_of(int minutes) const {
  return static_cast<int>(static_cast<double>(minutes) * width() / kStripMinutes);
}

// Searches from the last bar back, as later bars are painted over earlier ones, so the topmost one
// wins. Both ends count as hits. The pointer goes into bars_ and is stale after the next set_bars.
const StripBar* TimeStrip::bar_at(int x) const {
  for (auto it = bars_.rbegin(); it != bars_.rend(); ++it)
    if (x >= x_of(it->from) && x <= x_of(it->to)) return &*it;
  return nullptr;
}

void TimeStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int h = height();
  p.fillRect(rect(), QColor(250, 250, 250));
  for (const StripBar& b : bars_)
    p.fillRect(QRect(x_of(b.from), h / 3, std::max(1, x_of(b.to) - x_of(b.from)), h / 3),
               QColor(b.red, b.green, b.blue));
  for (int hour = 7; hour <= 21; ++hour) {
    const bool heavy = hour == 12 || hour == 16;
    p.setPen(QPen(Qt::black, heavy ? 2 : 1));
    const int x = x_of((hour - 6) * 60);
    p.drawLine(x, h - (heavy ? 12 : 7), x, h);
  }
  p.setPen(Qt::black);
  p.drawText(2, 12, "6:00");
  p.drawText(x_of(6 * 60) - 14, 12, "12:00");
  p.drawText(x_of(10 * 60) - 14, 12, "16:00");
  p.drawText(width() - 34, 12, "22:00");
  if (marker_ >= 0) p.drawLine(marker_, 0, marker_, h);
}

void TimeStrip::mouseMoveEvent(QMouseEvent* e) {
  const int x = e->position().toPoint().x();
  if (x <= 0 || x >= width()) {
    label_->hide();
    marker_ = -1;
  } else {
    marker_ = x;
    label_->setText(QString::fromStdString(strip_time(fraction(x))));
    label_->adjustSize();
    // adjustSize has to come first, since the label's new width sets its place: at x 100 a 34
    // pixel label starts at 64, and at x 20 it stops at 0.
    label_->move(std::max(0, x - label_->width() - 2), 0);
    label_->show();
  }
  update();
}

void TimeStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int x = e->position().toPoint().x();
  if (x <= 0 || x >= width()) return;
  label_->hide();
  if (pick_) pick_(strip_time(fraction(x)));
}

void TimeStrip::leaveEvent(QEvent*) {
  label_->hide();
  marker_ = -1;
  update();
}

bool TimeStrip::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    if (const StripBar* b = bar_at(help->pos().x()))
      QToolTip::showText(help->globalPos(), tip_text(b->tip), this);
    else
      QToolTip::hideText();
    // Answered even with no bar under the pointer, so QWidget does not handle the event again.
    return true;
  }
  return QWidget::event(e);
}

}  // namespace qel::crm
