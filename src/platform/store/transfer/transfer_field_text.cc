#include "platform/store/transfer/transfer_field_text.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::transfer {

bool is_number_type(char t) {
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}

int number_decimals(const store::FieldDef& f) {
  switch (f.type) {
    case 'I':
      return 0;
    case 'Y':
      return 4;
    default:
      return f.dec;
  }
}

namespace {

std::string number_text(const Value& v, const store::FieldDef& f) {
  return text::fixed(v.number(), fixed_width(f), number_decimals(f));
}

std::string as_text(const Value& v) {
  if (v.is_text()) return v.text();
  if (v.is_null()) return {};
  return text::display(v);
}

std::string datetime_digits(const Value& v) {
  DateTime t = v.datetime();
  return t.empty() ? std::string() : text::ttoc14(t);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The runs of digits in `s` (at most `max`), e.g. 2024, 1, 31 of "2024.01.31".
struct Groups {
  int n = 0;
  int value[6] = {};
  int width[6] = {};
};

std::optional<Groups> digit_groups(std::string_view s, int max) {
  Groups g;
  size_t i = 0;
  while (i < s.size()) {
    if (!is_digit(s[i])) {
      ++i;
      continue;
    }
    if (g.n == max) return std::nullopt;
    size_t j = i;
    int v = 0;
    while (j < s.size() && is_digit(s[j])) {
      if (j - i >= 8) return std::nullopt;
      v = v * 10 + (s[j] - '0');
      ++j;
    }
    g.value[g.n] = v;
    g.width[g.n] = static_cast<int>(j - i);
    ++g.n;
    i = j;
  }
  return g;
}

// Whether `s` is only the blanks and separators of an empty date ("    .  .  ").
bool blank_date(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '.' && c != '-' && c != '/' && c != ':') return false;
  return true;
}

std::optional<Date> date_of(const Groups& g, DateOrder order) {
  int y = g.value[0], m = g.value[1], d = g.value[2], yw = g.width[0];
  if (order == DateOrder::Dmy) y = g.value[2], m = g.value[1], d = g.value[0], yw = g.width[2];
  if (order == DateOrder::Mdy) y = g.value[2], m = g.value[0], d = g.value[1], yw = g.width[2];
  if (yw <= 2) y += 2000;
  return Date::from_ymd(y, m, d);
}

std::optional<DateTime> from_digits14(std::string_view t) {
  auto num = [&](size_t pos, size_t n) {
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  return DateTime::from_parts(num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2));
}

bool all_digits(std::string_view t) {
  for (char c : t)
    if (!is_digit(c)) return false;
  return true;
}

}  // namespace

int fixed_width(const store::FieldDef& f) {
  switch (f.type) {
    case 'D':
      return 8;
    case 'T':
      return 14;
    case 'L':
      return 1;
    case 'I':
      return 11;
    case 'Y':
      return 21;
    case 'B':
      return 20;
    default:
      return f.len;
  }
}

std::string fixed_width_text(const Value& v, const store::FieldDef& f) {
  size_t w = static_cast<size_t>(fixed_width(f));
  if (v.is_null()) return std::string(w, ' ');
  if (is_number_type(f.type)) return number_text(v, f);
  switch (f.type) {
    case 'D':
      return v.date().dtos();
    case 'T':
      return text::pad_right(datetime_digits(v), w);
    case 'L':
      return v.logical() ? "T" : "F";
    default:
      return text::pad_right(as_text(v), w);
  }
}

std::string delimited_text(const Value& v, const store::FieldDef& f) {
  if (v.is_null()) return {};
  if (is_number_type(f.type)) return text::alltrim(number_text(v, f));
  switch (f.type) {
    case 'D':
      return v.date().empty() ? std::string() : v.date().dtos();
    case 'T':
      return datetime_digits(v);
    case 'L':
      return v.logical() ? "T" : "F";
    default:
      return text::rtrim(as_text(v));
  }
}

bool quoted_in_delimited(const store::FieldDef& f) {
  return transferred(f) && !is_number_type(f.type) && f.type != 'D' && f.type != 'T' &&
         f.type != 'L';
}

Value value_from_text(std::string_view s, const store::FieldDef& f, DateOrder order) {
  if (!transferred(f)) return empty_value(f);
  if (is_number_type(f.type)) return Value(text::val(s), number_decimals(f));
  switch (f.type) {
    case 'D':
      return Value(parse_date(s, order).value_or(Date()));
    case 'T':
      return Value(parse_datetime(s, order).value_or(DateTime()));
    case 'L': {
      for (char c : s) {
        if (c == ' ' || c == '.') continue;
        return Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
      }
      return Value(false);
    }
    default:
      return Value(text::rtrim(text::left(s, static_cast<size_t>(f.len))));
  }
}

Value empty_value(const store::FieldDef& f) {
  if (is_number_type(f.type)) return Value(0.0, number_decimals(f));
  switch (f.type) {
    case 'D':
      return Value(Date());
    case 'T':
      return Value(DateTime());
    case 'L':
      return Value(false);
    default:
      return Value(std::string());
  }
}

std::optional<Date> parse_date(std::string_view s, DateOrder order) {
  std::string t = text::alltrim(s);
  if (blank_date(t)) return Date();
  if (t.size() == 8 && all_digits(t)) return Date::from_dtos(t);
  if (!is_digit(t[0])) return std::nullopt;
  // A date-time text gives its date.
  auto g = digit_groups(t, 6);
  if (!g || g->n < 3 || g->n == 4) return std::nullopt;
  return date_of(*g, order);
}

std::optional<DateTime> parse_datetime(std::string_view s, DateOrder order) {
  std::string t = text::alltrim(s);
  if (blank_date(t)) return DateTime();
  if (t.size() == 14 && all_digits(t)) return from_digits14(t);
  if (t.size() == 8 && all_digits(t)) {
    auto d = Date::from_dtos(t);
    if (!d) return std::nullopt;
    return DateTime(*d, 0);
  }
  if (!is_digit(t[0])) return std::nullopt;
  auto g = digit_groups(t, 6);
  if (!g || g->n < 3 || g->n == 4) return std::nullopt;
  auto d = date_of(*g, order);
  if (!d) return std::nullopt;
  if (g->n == 3) return DateTime(*d, 0);
  int sec = g->n == 6 ? g->value[5] : 0;
  return DateTime::from_parts(d->year(), d->month(), d->day(), g->value[3], g->value[4], sec);
}

}  // namespace qel::transfer
