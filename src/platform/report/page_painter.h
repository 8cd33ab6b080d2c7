// Draws a rendered page with QPainter on any device: preview image,
// printer or PDF. Text stays text, so a PDF can be searched.
#pragma once
#include <QImage>
#include <cstddef>

#include "platform/report/document.h"

class QPainter;

namespace qel::report {

// Page `index` from the painter's origin, at `px_per_mm` device pixels to
// the millimetre. A picture whose file cannot be read is left out.
void paint_page(QPainter& p, const Document& doc, size_t index, double px_per_mm);

// Page `index` as an image at `dpi`, on white.
QImage page_image(const Document& doc, size_t index, double dpi);

}  // namespace qel::report
