#include "label_sheet.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cctype>
#include <memory>

namespace qel::labelprint {
namespace {

constexpr int kDpi = 600;
constexpr const char* kFont = "DejaVu Sans";

double px(double mm) {
  return mm / 25.4 * kDpi;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The bars of a code drawn into `area`, stretched to fill it.
bool draw_bars(QPainter& p, const Barcode& code, const QRectF& area, std::string* why) {
  std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
  sym->symbology = code.kind == Barcode::Kind::Code128 ? BARCODE_CODE128 : BARCODE_EANX;
  sym->show_hrt = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(code.data.data());
  if (ZBarcode_Encode_and_Buffer_Vector(sym.get(), data, static_cast<int>(code.data.size()), 0) >=
      ZINT_ERROR) {
    if (why) *why = std::string("kod paskowy: ") + sym->errtxt;
    return false;
  }
  const zint_vector* v = sym->vector;
  if (!v || v->width <= 0 || v->height <= 0) return false;
  const double sx = area.width() / v->width, sy = area.height() / v->height;
  for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
    p.fillRect(
        QRectF(area.left() + r->x * sx, area.top() + r->y * sy, r->width * sx, r->height * sy),
        Qt::black);
  return true;
}

// The text cut with an ellipsis to one line of `width`.
QString fitted(const QString& t, const QFont& f, double width, QPaintDevice* dev) {
  return QFontMetricsF(f, dev).elidedText(t, Qt::ElideRight, width);
}

// The digits under the bars: an EAN with its check digit.
QString readable(const Barcode& code) {
  if (code.kind == Barcode::Kind::Code128) return QString::fromStdString(code.data);
  int sum = 0;
  for (size_t i = 0; i < code.data.size(); ++i) {
    const int d = code.data[code.data.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  return QString::fromStdString(code.data + std::to_string((10 - sum % 10) % 10));
}

bool draw_label(QPainter& p, QPdfWriter& pdf, const LabelItem& item, const LabelSize& size,
                std::string* why) {
  const bool small = size.width_mm < 70;
  const double margin = px(small ? 1.5 : 2.5);
  const double w = px(size.width_mm) - 2 * margin;
  double y = margin;
  QFont name(kFont, small ? 6 : 8, QFont::Bold);
  QFont line(kFont, small ? 5 : 7);
  p.setPen(Qt::black);
  // The goods name on up to two lines.
  p.setFont(name);
  const QFontMetricsF nm(name, &pdf);
  const QRectF name_box(margin, y, w, nm.height() * 2);
  p.drawText(name_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QString::fromStdString(item.name));
  y += nm.height() * 2;
  p.setFont(line);
  const QFontMetricsF lm(line, &pdf);
  p.drawText(QPointF(margin, y + lm.ascent()),
             fitted(QString::fromStdString(item.code), line, w * 0.7, &pdf));
  p.drawText(QRectF(margin, y, w, lm.height()), Qt::AlignRight,
             QString::fromStdString("[" + item.index + "]"));
  y += lm.height() * 1.2;
  // The barcode with its digits below, the location and the date at the foot.
  const double foot = px(size.height_mm) - margin - lm.height();
  const double digits_h = lm.height();
  const Barcode code = barcode_of(item, size);
  const double bars_w = std::min(w, px(size.ean13 ? 50 : (small ? 30 : 40)));
  const QRectF bars((px(size.width_mm) - bars_w) / 2, y, bars_w, foot - y - digits_h);
  if (!draw_bars(p, code, bars, why)) return false;
  p.drawText(QRectF(bars.left(), bars.bottom(), bars.width(), digits_h), Qt::AlignCenter,
             readable(code));
  p.drawText(QPointF(margin, foot + lm.ascent()),
             fitted(QString::fromStdString(item.location), line, w * 0.6, &pdf));
  p.drawText(QRectF(margin, foot, w, lm.height()), Qt::AlignRight,
             QString::fromStdString(item.date));
  return true;
}

}  // namespace

LabelSize label_size(std::string_view type) {
  if (type == "2") return {58, 32, false};
  if (type == "3") return {89, 41, true};
  return {89, 41, false};
}

Barcode barcode_of(const LabelItem& item, const LabelSize& size) {
  if (size.ean13) {
    std::string base = item.location.substr(0, 12);
    if (all_digits(base) && base.size() == 12) return {Barcode::Kind::Ean13, base};
  } else if (all_digits(item.index) && item.index.size() <= 7) {
    return {Barcode::Kind::Ean8, std::string(7 - item.index.size(), '0') + item.index};
  }
  return {Barcode::Kind::Code128, item.index};
}

bool write_labels(const std::vector<LabelItem>& items, std::string_view type,
                  const std::filesystem::path& pdf, std::string* why) {
  const LabelSize size = label_size(type);
  QPdfWriter writer(QString::fromStdString(pdf.string()));
  writer.setResolution(kDpi);
  writer.setTitle("Etykiety");
  writer.setPageLayout(
      QPageLayout(QPageSize(QSizeF(size.width_mm, size.height_mm), QPageSize::Millimeter),
                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&writer)) {
    if (why) *why = "nie można utworzyć pliku " + pdf.string();
    return false;
  }
  bool first = true;
  for (const LabelItem& item : items)
    for (int n = 0; n < item.count; ++n) {
      if (!first) writer.newPage();
      first = false;
      if (!draw_label(p, writer, item, size, why)) {
        p.end();
        return false;
      }
    }
  return p.end();
}

}  // namespace qel::labelprint
