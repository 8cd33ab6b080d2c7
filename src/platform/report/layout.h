// A banded report layout, as read from a file in reports/ (see README.md
// beside this header for the file format). Measures are millimetres from
// the top left corner of the band; fonts are in points. A layout names its
// data by alias and variables; the engine (engine.h) walks the rows.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qel::report {

struct FontSpec {
  std::string family = "DejaVu Sans";
  double size_pt = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class Align { Left, Center, Right };

// Totals the engine keeps for an item, over the rows of its reset scope.
enum class Calc { None, Sum, Count, Avg, Min, Max };

enum class ItemKind {
  Text,        // `text` is shown as written ({page} and {pages} are replaced)
  Field,       // `text` names a field of the alias
  Expression,  // `text` is an expression
  Line,        // from (x, y) to (x + w, y + h)
  Box,
  Picture,  // `text` is the file, or an expression giving it when `from_expression`
};

struct Item {
  ItemKind kind = ItemKind::Text;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  bool from_expression = false;  // pictures only
  std::string format;  // TRANSFORM picture for numbers and text, YYYY MM DD HH MI SS for dates
  std::string when;    // printed only when this expression is true; empty: always
  Calc calc = Calc::None;
  std::string reset;  // scope of a total: "report", "page" or a group name; empty: the band's
  FontSpec font;
  Align align = Align::Left;
  uint32_t color = 0x000000;  // 0xRRGGBB of text and lines
  bool stretch = false;       // text wraps and the item grows downwards to hold it
  double pen = 0.2;           // line width of lines and boxes
  std::optional<uint32_t> fill;
  double radius = 0;  // rounded corners of boxes
  bool keep_aspect = true;
};

enum class BandKind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
  BandKind kind = BandKind::Detail;
  double height = 0;  // 0: the band is absent
  int group = -1;     // the group of a group header or footer
  std::vector<Item> items{};
};

struct Group {
  std::string name;
  std::string expr;  // a new group starts when its value changes
  bool new_page = false;
  Band header, footer;
};

struct PageSetup {
  double width = 210, height = 297;  // mm, as the page stands (after orientation)
  bool landscape = false;
  double margin_left = 10, margin_top = 10, margin_right = 10, margin_bottom = 10;
};

struct Layout {
  std::string name;
  std::string alias;                   // the data the layout prints
  std::vector<std::string> variables;  // the variables its expressions use
  PageSetup page;
  FontSpec font;  // what items use unless they say otherwise
  // How numbers show: the decimal point and the thousands separator a
  // TRANSFORM picture's "." and "," become.
  char point = '.';
  char separator = ',';
  std::vector<Group> groups;  // outermost first
  Band page_header{BandKind::PageHeader}, detail{BandKind::Detail}, summary{BandKind::Summary},
      page_footer{BandKind::PageFooter};
  std::filesystem::path folder;  // where the layout file lies; pictures are found from here
};

}  // namespace qel::report
