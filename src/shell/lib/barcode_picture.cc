#include "shell/lib/barcode_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cmath>

namespace qel::shell::lib {
namespace {

constexpr int kJpegQuality = 80;

int corrected_module(int module) {
  return module < 1 ? 1 : module;
}
double corrected_height(double height) {
  return height < 1 ? 0.5 : height;
}
int pixels(double v) {
  return static_cast<int>(std::lround(v));
}

// Modules (from 1) of the guards: 1-3, the centre and the last three.
bool is_long(size_t i, size_t length) {
  const bool ean8 = length < 90;
  const size_t mid_from = ean8 ? 32 : 46, end_from = ean8 ? 65 : 93;
  return i <= 3 || (i >= mid_from && i <= mid_from + 4) || (i >= end_from && i <= end_from + 2);
}

}  // namespace

PictureSize ean_picture_size(std::string_view pattern, int module, double height) {
  module = corrected_module(module);
  height = corrected_height(height);
  return {module * (static_cast<int>(pattern.size()) + 21), pixels(20 + 55 * height)};
}

std::string draw_ean(std::string_view pattern, int module, double height, bool /*digits*/) {
  const PictureSize size = ean_picture_size(pattern, module, height);
  module = corrected_module(module);
  height = corrected_height(height);
  QImage img(size.width, size.height, QImage::Format_Grayscale8);
  if (img.isNull()) return {};
  img.fill(255);
  for (size_t i = 1; i <= pattern.size(); ++i) {
    if (pattern[i - 1] != '1') continue;
    const int bar = pixels((is_long(i, pattern.size()) ? 55 : 50) * height);
    const int x0 = module * (10 + static_cast<int>(i));
    for (int y = 10; y < 10 + bar && y < size.height; ++y) {
      uchar* line = img.scanLine(y);
      for (int x = x0; x < x0 + module && x < size.width; ++x) line[x] = 0;
    }
  }
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter writer(&buf, "JPEG");
  writer.setQuality(kJpegQuality);
  if (!writer.write(img)) return {};
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace qel::shell::lib
