// A rendered report: pages of drawing operations in millimetres from the
// page's top left corner, independent of where they will be drawn. The
// engine makes it; the painter draws it on a preview, a printer or a PDF.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/layout.h"

namespace qel::report {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct TextOp {
  Rect r;
  std::string text;
  FontSpec font;
  Align align = Align::Left;
  uint32_t color = 0;
  bool wrap = false;
};

struct LineOp {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double pen = 0.2;
  uint32_t color = 0;
};

struct BoxOp {
  Rect r;
  double pen = 0.2;
  uint32_t color = 0;
  std::optional<uint32_t> fill;
  double radius = 0;
};

struct PictureOp {
  Rect r;
  std::string file;  // a native path
  bool keep_aspect = true;
};

using Op = std::variant<TextOp, LineOp, BoxOp, PictureOp>;

struct Page {
  std::vector<Op> ops;
};

struct Document {
  std::string title;
  PageSetup page;
  std::vector<Page> pages;
};

// Every text of a page in drawing order, one a line (for tests and search).
std::string page_text(const Page& p);

}  // namespace qel::report
