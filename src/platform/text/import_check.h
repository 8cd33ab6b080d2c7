// The damage every import file is checked for, whole, before anything of it
// is written: a last line cut short (no line end), NUL and other control
// bytes, CR-only line ends, a line far longer than its format allows, bytes
// that are no text in the format's code page. A damaged file is refused as
// a whole; the reader names it and its first bad line to the user and
// leaves it where it is. Per-format field checks come on top, in each reader.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"

namespace qel::text {

struct LineRules {
  CodePage page = CodePage::Win1250;
  bool utf8 = false;            // the text is UTF-8 (XML) instead of `page`
  size_t max_line = 0;          // characters a line may hold; 0: no limit
  bool last_line_ended = true;  // the last line needs its end (or the end-of-file mark)
};

// What is wrong and where; `line` is 1-based, 0 for the file as a whole.
struct Damage {
  size_t line = 0;
  std::string what;  // Polish, to be shown
};

// The first damage of the file's bytes, nullopt when none. One closing
// end-of-file byte (0x1A) is accepted; line ends are LF or CR LF.
std::optional<Damage> check_lines(std::string_view bytes, const LineRules& rules);

// Whether `v` fits a field N(width, dec) once rounded to `dec` places.
bool fits_field(double v, int width, int dec);
// A plain decimal (sign, digits, one point or comma) that fits N(width, dec);
// blank reads as 0. The damage names `field` when it is no number or too big.
std::optional<Damage> check_number(std::string_view s, int width, int dec, std::string_view field,
                                   size_t line);

// "wiersz N: what" (only what for the file as a whole).
std::string damage_text(const Damage& d);
// "Plik X odrzucono w całości ..." with the first bad line, for the user.
std::string refusal_text(std::string_view file, const Damage& d);

}  // namespace qel::text
