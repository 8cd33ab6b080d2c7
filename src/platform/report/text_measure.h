// How tall a text set in a font becomes when wrapped to a width; the
// engine asks it for boxes that stretch.
#pragma once
#include <string>

#include "platform/report/layout.h"

namespace qel::report {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Height in mm of `text` wrapped at words within `width` mm.
  virtual double wrapped_height(const std::string& text, const FontSpec& font,
                                double width) const = 0;
};

// Qt's font metrics; needs the application object (QGuiApplication).
class QtTextMeasure : public TextMeasure {
 public:
  double wrapped_height(const std::string& text, const FontSpec& font, double width) const override;
};

}  // namespace qel::report
