#include "platform/report/page_painter.h"

#include <QPainter>

#include "platform/report/qt_font.h"

namespace qel::report {
namespace {

constexpr double u = kUnitsPerMm;

QRectF units(const Rect& r) {
  return QRectF(r.x * u, r.y * u, r.w * u, r.h * u);
}

QColor color_of(uint32_t rgb) {
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QPen pen_of(double width_mm, uint32_t rgb) {
  if (width_mm <= 0) return QPen(Qt::NoPen);
  QPen pen(color_of(rgb), width_mm * u);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

int flags_of(const TextOp& t) {
  int f = Qt::AlignTop;
  f |= t.align == Align::Left     ? Qt::AlignLeft
       : t.align == Align::Center ? Qt::AlignHCenter
                                  : Qt::AlignRight;
  if (t.wrap) f |= Qt::TextWordWrap;
  return f;
}

void draw(QPainter& p, const TextOp& t) {
  p.setFont(qt_font(t.font));
  p.setPen(color_of(t.color));
  p.drawText(units(t.r), flags_of(t), QString::fromStdString(t.text));
}

void draw(QPainter& p, const LineOp& l) {
  p.setPen(pen_of(l.pen, l.color));
  p.drawLine(QPointF(l.x1 * u, l.y1 * u), QPointF(l.x2 * u, l.y2 * u));
}

void draw(QPainter& p, const BoxOp& b) {
  p.setPen(pen_of(b.pen, b.color));
  p.setBrush(b.fill ? QBrush(color_of(*b.fill)) : QBrush(Qt::NoBrush));
  if (b.radius > 0)
    p.drawRoundedRect(units(b.r), b.radius * u, b.radius * u);
  else
    p.drawRect(units(b.r));
  p.setBrush(Qt::NoBrush);
}

void draw(QPainter& p, const PictureOp& pic) {
  const QImage img(QString::fromStdString(pic.file));
  if (img.isNull()) return;
  QRectF target = units(pic.r);
  if (pic.keep_aspect) {
    // Fitted into the box, from its top left corner.
    const QSizeF fitted = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
    target.setSize(fitted);
  }
  p.drawImage(target, img);
}

}  // namespace

void paint_page(QPainter& p, const Document& doc, size_t index, double px_per_mm) {
  if (index >= doc.pages.size()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(px_per_mm / u, px_per_mm / u);
  for (const Op& op : doc.pages[index].ops) std::visit([&](const auto& o) { draw(p, o); }, op);
  p.restore();
}

QImage page_image(const Document& doc, size_t index, double dpi) {
  const double px_per_mm = dpi / 25.4;
  QImage img(std::max(1, static_cast<int>(doc.page.width * px_per_mm + 0.5)),
             std::max(1, static_cast<int>(doc.page.height * px_per_mm + 0.5)),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(static_cast<int>(px_per_mm * 1000));
  img.setDotsPerMeterY(static_cast<int>(px_per_mm * 1000));
  img.fill(Qt::white);
  QPainter p(&img);
  paint_page(p, doc, index, px_per_mm);
  return img;
}

}  // namespace qel::report
