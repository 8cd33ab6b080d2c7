// Columns and row styles of a grid. A column shows a field of the source or
// a value computed by a function of the row; the style of a row (colour,
// bold) comes from rules evaluated per shown row, and a column may give its
// cells a background of their own, evaluated per shown row as well.
#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/grid_source.h"

namespace qel::ui {

struct GridColumn {
  std::string name{};  // objectName-like handle ("Column1")
  QString header{};
  std::string field{};  // the source field shown, when not computed
  std::function<Value(const GridRow&)> compute{};
  // Display text of the value; empty: value_text().
  std::function<QString(const Value&)> format{};
  int width = 80;                        // pixels; never fitted to the contents
  std::optional<Qt::Alignment> align{};  // numbers to the right when not set
  std::string order{};                   // a header click switches the source to this order
  // The cell's background in this column; an invalid colour (or none set):
  // the row's.
  std::function<QColor(const GridRow&)> background{};
};

struct RowStyle {
  QColor background{};  // invalid: the grid's own
  QColor foreground{};
  bool bold = false;
};

using RowStyler = std::function<RowStyle(const GridRow&)>;

// One colour rule: when `when` holds, the row takes `colour`.
struct ColourRule {
  std::function<bool(const GridRow&)> when{};
  QColor colour{};
};

// The first rule that holds gives the background; else `otherwise` (may be
// empty). `bold` (may be empty) makes the row bold.
RowStyler first_match(std::vector<ColourRule> rules,
                      std::function<QColor(const GridRow&)> otherwise = {},
                      std::function<bool(const GridRow&)> bold = {});

// A colour as the settings keep it, red + green * 256 + blue * 65536;
// invalid when negative.
QColor rgb_colour(double rgb);

}  // namespace qel::ui
