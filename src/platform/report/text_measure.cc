#include "platform/report/text_measure.h"

#include <QFontMetricsF>

#include "platform/report/qt_font.h"

namespace qel::report {

double QtTextMeasure::wrapped_height(const std::string& text, const FontSpec& font,
                                     double width) const {
  const QFontMetricsF m(qt_font(font));
  const QRectF box(0, 0, width * kUnitsPerMm, 1e9);
  return m.boundingRect(box, Qt::TextWordWrap, QString::fromStdString(text)).height() / kUnitsPerMm;
}

}  // namespace qel::report
