#include "data/tables/value_convert.h"

#include "platform/text/format.h"

namespace qel::data {

namespace {

std::optional<Value> to_text(const Value& v) {
  switch (v.kind()) {
    case Kind::Text:
      return v;
    case Kind::Number:
      return Value(text::number_text(v.number(), v.decimals()));
    case Kind::Date:
      return Value(v.date().empty() ? std::string() : text::dtoc(v.date()));
    case Kind::DateTime:
      return Value(v.datetime().empty() ? std::string() : text::ttoc(v.datetime()));
    case Kind::Logical:
      return Value(v.logical() ? "T" : "F");
    default:
      return std::nullopt;
  }
}

std::optional<Value> to_number(const store::FieldDef& f, const Value& v) {
  double n = 0;
  if (v.is_number())
    n = v.number();
  else if (v.is_text())
    n = text::val(v.text());
  else if (v.is_logical())
    n = v.logical() ? 1 : 0;
  else
    return std::nullopt;
  if (f.type == 'N' || f.type == 'F')
    if (text::fixed(n, f.len, f.dec).find('*') != std::string::npos) return std::nullopt;
  return Value(n, f.dec);
}

std::optional<Value> to_date(const Value& v) {
  if (v.is_date() || v.is_datetime()) return Value(v.date());
  if (v.is_text())
    if (auto d = text::ctod(v.text())) return Value(*d);
  return std::nullopt;
}

std::optional<Value> to_datetime(const Value& v) {
  if (v.is_datetime()) return v;
  if (v.is_date()) return Value(DateTime(v.date(), 0));
  return std::nullopt;
}

std::optional<Value> to_logical(const Value& v) {
  if (v.is_logical()) return v;
  if (v.is_text()) {
    char c = v.text().empty() ? ' ' : v.text()[0];
    return Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
  }
  if (v.is_number()) return Value(v.number() != 0);
  return std::nullopt;
}

}  // namespace

std::optional<Value> convert_for(const store::FieldDef& target, const Value& v) {
  if (v.is_null()) return std::nullopt;
  switch (target.type) {
    case 'C':
    case 'M':
    case 'V':
      return to_text(v);
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return to_number(target, v);
    case 'D':
      return to_date(v);
    case 'T':
      return to_datetime(v);
    case 'L':
      return to_logical(v);
    default:
      return std::nullopt;
  }
}

}  // namespace qel::data
