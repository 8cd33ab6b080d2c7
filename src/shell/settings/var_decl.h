// One line of a settings table: a variable, its type, its default and what it
// means. A line may stand for a numbered family (`ktg_k#` for ktg_k1 …
// ktg_k90, `nmg_##` for nmg_01 … nmg_99), so groups are declared as data.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace qel::vars {
class VarStore;
}

namespace qel::shell::settings {

struct VarSpec {
  std::string_view name;  // '#' stands for the index, '##' for it in two digits
  char type;              // C N L D T
  // C: the text ('#' as in the name); N: a number or "rgb(r,g,b)";
  // L: "T" or "F"; D: "YYYY.MM.DD" or "" (empty date); T: "" (empty date-time).
  std::string_view init;
  std::string_view meaning;
  int from = 0;  // a family: indexes from … to
  int to = 0;
  int width = 0;  // C: the text padded with blanks to this many characters
};

// The name and the default of member `index` of the line (index ignored for a single variable).
std::string spec_name(const VarSpec& s, int index);
Value spec_value(const VarSpec& s, int index);

// PUBLIC every variable of the lines with its default.
void declare_specs(vars::VarStore& store, std::span<const VarSpec> specs);

// The colour value RGB(r, g, b) as the platform computes it.
constexpr double rgb(int r, int g, int b) {
  return r + g * 256.0 + b * 65536.0;
}

}  // namespace qel::shell::settings
