#include "platform/report/text_document.h"

#include <algorithm>

namespace qel::report {

namespace {

constexpr double kLineMm = 4.2;
constexpr double kFontPt = 9;

}  // namespace

Document text_document(const std::vector<std::string>& lines, std::string title) {
  Document doc;
  doc.title = std::move(title);
  const PageSetup& p = doc.page;
  const double usable = p.height - p.margin_top - p.margin_bottom;
  const size_t per_page = std::max<size_t>(1, static_cast<size_t>(usable / kLineMm));
  FontSpec font;
  font.family = "DejaVu Sans Mono";
  font.size_pt = kFontPt;
  for (size_t i = 0; i < lines.size() || doc.pages.empty(); ++i) {
    if (i % per_page == 0) doc.pages.emplace_back();
    if (i >= lines.size()) break;
    TextOp t;
    t.r = {p.margin_left, p.margin_top + static_cast<double>(i % per_page) * kLineMm,
           p.width - p.margin_left - p.margin_right, kLineMm};
    t.text = lines[i];
    t.font = font;
    doc.pages.back().ops.emplace_back(std::move(t));
  }
  return doc;
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out.emplace_back();
    } else if (c == 0x1b) {
      ++i;  // the escape sequence's letter
    } else if (c == '\f') {
      out.emplace_back();
    } else if (c >= 0x20 || c == '\t') {
      out.back().push_back(static_cast<char>(c));
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

}  // namespace qel::report
