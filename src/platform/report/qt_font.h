// Qt fonts for layout fonts. The painter and the measurer both work in
// units of 1/100 mm, with the font's pixel size given in those units, so
// what was measured is what gets drawn on any device.
#pragma once
#include <QFont>

#include "platform/report/layout.h"

namespace qel::report {

inline constexpr double kUnitsPerMm = 100;

QFont qt_font(const FontSpec& f);

}  // namespace qel::report
