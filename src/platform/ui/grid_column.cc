#include "platform/ui/grid_column.h"

namespace qel::ui {

RowStyler first_match(std::vector<ColourRule> rules,
                      std::function<QColor(const GridRow&)> otherwise,
                      std::function<bool(const GridRow&)> bold) {
  return [rules = std::move(rules), otherwise = std::move(otherwise),
          bold = std::move(bold)](const GridRow& row) {
    RowStyle s;
    bool found = false;
    for (const auto& r : rules) {
      if (r.when && r.when(row)) {
        s.background = r.colour;
        found = true;
        break;
      }
    }
    if (!found && otherwise) s.background = otherwise(row);
    if (bold) s.bold = bold(row);
    return s;
  };
}

QColor rgb_colour(double rgb) {
  if (!(rgb >= 0)) return {};
  const long v = static_cast<long>(rgb);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace qel::ui
