/*
 * Turns the text inside the braces of a literal into a Date or DateTime value. Text made of
 * separators alone is settled first as an empty value; otherwise one Cursor moves left to right
 * through the date, an optional separator and the time, its position being the state the steps
 * share. A failed step ends the parse, and `out` is written only on success.
 */
#include "platform/expr/date_literal.h"

#include <cctype>

#include "platform/text/ascii_case.h"

namespace qel::expr {

namespace {

struct Cursor {
  std::string_view s;
  size_t i = 0;

  void blanks() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  bool at_end() const { return i >= s.size(); }
  // Up to `max` digits; false when there is none.
  bool digits(int& v, int max) {
    int n = 0;
    v = 0;
    // The cap on digits keeps `v` well within int: a year stops at 9999.
    while (i < s.size() && n < max && std::isdigit(static_cast<unsigned char>(s[i]))) {
      v = v * 10 + (s[i++] - '0');
      ++n;
    }
    return n > 0;
  }
  bool one_of(std::string_view set) {
    if (i < s.size() && set.find(s[i]) != std::string_view::npos) {
      ++i;
      return true;
    }
    return false;
  }
};

bool only_separators(std::string_view s, bool& with_time) {
  with_time = false;
  for (char c : s) {
    if (c == ':')
      with_time = true;
    else if (c != ' ' && c != '/' && c != '.' && c != '-' && c != '^')
      return false;
  }
  return true;
}

// hh[:mm[:ss]] [a|am|p|pm]; false on nonsense.
bool parse_time(Cursor& c, int& h, int& mi, int& sec) {
  mi = sec = 0;
  if (!c.digits(h, 2)) return false;
  // A colon must be followed by digits: "13:" fails, while "13" alone leaves minutes and seconds
  // at 0.
  if (c.one_of(":") && !c.digits(mi, 2)) return false;
  if (c.one_of(":") && !c.digits(sec, 2)) return false;
  c.blanks();
  if (!c.at_end()) {
    char m = text::lower_ascii(c.s[c.i++]);
    if (m != 'a' && m != 'p') return false;
    if (!c.at_end() && text::lower_ascii(c.s[c.i]) == 'm') ++c.i;
    if (h < 1 || h > 12) return false;
    // h % 12 folds 12 to 0 before the half-day is added: 12a gives 0, 12p gives 12, 1p gives 13.
    h = (m == 'p' ? 12 : 0) + h % 12;
  }
  c.blanks();
  return c.at_end() && h < 24 && mi < 60 && sec < 60;
}

}  // namespace

bool parse_date_literal(std::string_view inside, Value& out) {
  bool with_time = false;
  if (only_separators(inside, with_time)) {
    out = with_time ? Value(DateTime()) : Value(Date());
    return true;
  }
  Cursor c{inside};
  c.blanks();
  c.one_of("^");
  int y = 0, m = 0, d = 0;
  if (!c.digits(y, 4) || !c.one_of("-/.") || !c.digits(m, 2) || !c.one_of("-/.") || !c.digits(d, 2))
    return false;
  auto date = Date::from_ymd(y, m, d);
  if (!date) return false;
  c.blanks();
  c.one_of(",Tt");
  c.blanks();
  if (c.at_end()) {
    out = Value(*date);
    return true;
  }
  int h = 0, mi = 0, sec = 0;
  if (!parse_time(c, h, mi, sec)) return false;
  // Milliseconds since midnight: 13:45:30 is 49530 seconds, so 49530000; the largest, 86399000,
  // fits an int.
  out = Value(DateTime(*date, ((h * 60 + mi) * 60 + sec) * 1000));
  return true;
}

}  // namespace qel::expr
