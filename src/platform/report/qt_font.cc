#include "platform/report/qt_font.h"

#include <algorithm>
#include <cmath>

namespace qel::report {

QFont qt_font(const FontSpec& f) {
  QFont q(QString::fromStdString(f.family));
  // 1 pt = 25.4 / 72 mm.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size_pt * 25.4 / 72 * kUnitsPerMm))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  // Metrics must not depend on the screen the program happens to run on.
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

}  // namespace qel::report
