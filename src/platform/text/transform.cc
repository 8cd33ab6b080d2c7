// TRANSFORM(): a picture is "@functions template", "@functions" or a bare
// template. Text templates place one data character per X 9 # A N L Y !
// position; other template characters are literals that, without @R,
// stand in place of the data character they cover. Number templates lay
// out the rounded value over 9/# positions with the point and thousands
// separators, or give asterisks when the integer part does not fit.
#include <charconv>
#include <cmath>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/utf8.h"

namespace qel::text {
namespace {

struct Picture {
  bool zero_blank = false;  // @Z
  bool upper = false;       // @!
  bool insert = false;      // @R
  std::string_view tmpl;
};

Picture parse(std::string_view pic) {
  Picture p;
  if (pic.empty() || pic[0] != '@') {
    p.tmpl = pic;
    return p;
  }
  size_t end = pic.find(' ');
  const std::string_view funcs = pic.substr(1, end == std::string_view::npos ? end : end - 1);
  for (char f : funcs) {
    if (f == 'Z' || f == 'z') p.zero_blank = true;
    if (f == '!') p.upper = true;
    if (f == 'R' || f == 'r') p.insert = true;
  }
  if (end != std::string_view::npos) p.tmpl = pic.substr(end + 1);
  return p;
}

bool is_text_slot(char c) {
  return c == 'X' || c == '9' || c == '#' || c == 'A' || c == 'N' || c == 'L' || c == 'Y' ||
         c == '!';
}

bool is_digit_slot(char c) {
  return c == '9' || c == '#';
}

std::string text_picture(std::string_view data, const Picture& p) {
  if (p.tmpl.empty()) return p.upper ? upper(data) : std::string(data);
  std::string out;
  out.reserve(p.tmpl.size() + 8);
  size_t d = 0;  // byte position in data
  auto take = [&](std::string_view& ch) {
    if (d >= data.size()) return false;
    const size_t n = utf8::next(data, d);
    ch = data.substr(d, n - d);
    d = n;
    return true;
  };
  for (size_t t = 0; t < p.tmpl.size();) {
    const size_t tn = utf8::next(p.tmpl, t);
    const std::string_view tc = p.tmpl.substr(t, tn - t);
    t = tn;
    std::string_view ch;
    if (tc.size() == 1 && is_text_slot(tc[0])) {
      if (!take(ch)) {
        out.push_back(' ');
      } else if (p.upper || tc[0] == '!') {
        out += upper(ch);
      } else {
        out += ch;
      }
    } else {
      out += tc;
      if (!p.insert) take(ch);  // the literal covers a data character
    }
  }
  return out;
}

// Overflow keeps the picture's layout: only digit positions become asterisks.
std::string overflow(std::string_view tmpl) {
  std::string out(tmpl);
  for (char& c : out) {
    if (is_digit_slot(c)) c = '*';
  }
  return out;
}

std::string number_picture(double v, const Picture& p) {
  const size_t point = p.tmpl.find('.');
  const std::string_view int_part = p.tmpl.substr(0, point);
  const std::string_view dec_part =
      point == std::string_view::npos ? std::string_view() : p.tmpl.substr(point + 1);
  int int_slots = 0, dec_slots = 0;
  for (char c : int_part) int_slots += is_digit_slot(c);
  for (char c : dec_part) dec_slots += is_digit_slot(c);

  const double r = round_half(v, dec_slots);
  if (p.zero_blank && r == 0.0) return std::string(length(p.tmpl), ' ');
  const bool neg = r < 0.0;
  const std::string digits = number_text(std::fabs(r), dec_slots);
  const size_t dot = digits.find('.');
  std::string_view whole = std::string_view(digits).substr(0, dot);
  if (whole == "0" && int_slots == 0) whole = {};  // ".99" shows no leading zero
  if (static_cast<int>(whole.size()) + (neg ? 1 : 0) > int_slots) return overflow(p.tmpl);

  // Integer part right to left: digits, then the sign, then blanks.
  std::string head(int_part);
  size_t left = whole.size();
  bool sign = neg;
  for (size_t i = head.size(); i-- > 0;) {
    char& c = head[i];
    if (is_digit_slot(c)) {
      c = left > 0 ? whole[--left] : (sign ? (sign = false, '-') : ' ');
    } else if (c == ',') {
      c = left > 0 ? ',' : ' ';
    }
  }
  if (point == std::string_view::npos) return p.upper ? upper(head) : head;
  std::string tail(dec_part);
  size_t next = dot == std::string::npos ? digits.size() : dot + 1;
  for (char& c : tail) {
    if (is_digit_slot(c)) c = next < digits.size() ? digits[next++] : '0';
  }
  return head + "." + tail;
}

std::string logical_picture(bool b, const Picture& p) {
  if (p.tmpl.find('Y') != std::string_view::npos) return b ? "Y" : "N";
  if (p.tmpl.find('L') != std::string_view::npos) return b ? "T" : "F";
  return b ? ".T." : ".F.";
}

}  // namespace

std::string transform(const Value& v, std::string_view picture) {
  const Picture p = parse(picture);
  switch (v.kind()) {
    case Kind::Text:
      return text_picture(v.text(), p);
    case Kind::Number:
      if (p.tmpl.empty()) {
        std::string t = number_text(v.number(), v.decimals());
        if (p.zero_blank && round_half(v.number(), v.decimals() < 0 ? 18 : v.decimals()) == 0.0)
          return std::string(t.size(), ' ');
        return t;
      }
      return number_picture(v.number(), p);
    case Kind::Logical:
      return logical_picture(v.logical(), p);
    default:
      return display(v);
  }
}

}  // namespace qel::text
