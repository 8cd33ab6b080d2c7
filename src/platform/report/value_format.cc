#include "platform/report/value_format.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::report {
namespace {

void put(std::string& out, int v, size_t digits) {
  std::string s = std::to_string(v);
  if (s.size() < digits) s.insert(0, digits - s.size(), '0');
  out += s.substr(s.size() - digits);
}

std::string date_pattern(Date d, int32_t ms, bool with_time, std::string_view f) {
  if (d.empty()) return {};
  int y, m, day;
  d.ymd(y, m, day);
  struct Token {
    std::string_view name;
    int value;
    bool time;
  };
  const Token tokens[] = {
      {"YYYY", y, false},          {"YY", y % 100, false},     {"MM", m, false},
      {"DD", day, false},          {"HH", ms / 3600000, true}, {"MI", ms / 60000 % 60, true},
      {"SS", ms / 1000 % 60, true}};
  std::string out;
  for (size_t i = 0; i < f.size();) {
    const Token* hit = nullptr;
    for (const Token& t : tokens)
      if (!hit && (with_time || !t.time) && f.substr(i).starts_with(t.name)) hit = &t;
    if (!hit) {
      out += f[i++];
      continue;
    }
    put(out, hit->value, hit->name.size());
    i += hit->name.size();
  }
  return out;
}

std::string localise(std::string s, char point, char separator) {
  if (point == '.' && separator == ',') return s;
  for (char& c : s) {
    if (c == '.') {
      c = point;
    } else if (c == ',') {
      c = separator;
    }
  }
  return s;
}

}  // namespace

std::string format_value(const Value& v, std::string_view format, char point, char separator) {
  switch (v.kind()) {
    case Kind::Null:
      return {};
    case Kind::Date:
      return format.empty() ? text::dtoc(v.date()) : date_pattern(v.date(), 0, false, format);
    case Kind::DateTime:
      return format.empty() ? text::ttoc(v.datetime())
                            : date_pattern(v.datetime().date(), v.datetime().msecs(), true, format);
    case Kind::Number:
      return localise(text::transform(v, format), point, separator);
    case Kind::Text:
      return format.empty() ? v.text() : text::transform(v, format);
    case Kind::Logical:
      return text::display(v);
  }
  return {};
}

}  // namespace qel::report
