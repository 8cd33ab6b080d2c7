// Date and time functions. "Now" comes only from the context's clock; the
// empty date gives 0 for its parts and stays empty under arithmetic.
#include <array>
#include <string>

#include "platform/expr/builtins.h"
#include "platform/expr/date_literal.h"
#include "platform/text/format.h"

namespace qel::expr {

namespace {

constexpr std::array<const char*, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

bool number_result(Call& c, int n) {
  c.out = Value(n);
  return true;
}

// Digits put together in a buffer, without a format call: DTOS() and
// TTOC() key tags of many records.
char* put2(char* p, int n) {
  p[0] = static_cast<char>('0' + n / 10 % 10);
  p[1] = static_cast<char>('0' + n % 10);
  return p + 2;
}

std::string hhmmss(DateTime t) {
  char b[8];
  char* p = put2(b, t.hour());
  *p++ = ':';
  p = put2(p, t.minute());
  *p++ = ':';
  put2(p, t.second());
  return std::string(b, sizeof b);
}

// YYYYMMDD as Date::dtos() writes it; a year past four digits is left to it.
std::string dtos(Date d) {
  if (d.empty()) return d.dtos();
  int y, m, dd;
  d.ymd(y, m, dd);
  if (y < 0 || y > 9999) return d.dtos();
  char b[8];
  put2(put2(put2(put2(b, y / 100), y % 100), m), dd);
  return std::string(b, sizeof b);
}

Clock& clock(Call& c) {
  return c.env.context().clock();
}

// Whole-number arguments that must lie in a range (parts of a date or time).
bool parts(Call& c, size_t from, size_t n, int* out) {
  for (size_t k = 0; k < n; ++k) {
    int64_t v = 0;
    if (c.has(from + k) && !c.integer(from + k, v)) return false;
    if (v < -100000 || v > 100000) return c.bad();
    out[k] = static_cast<int>(v);
  }
  return true;
}

bool fn_date(Call& c) {
  if (c.count() == 0) return c.out = Value(clock(c).today()), true;
  if (c.count() != 3) return c.bad();
  int p[3];
  if (!parts(c, 0, 3, p)) return false;
  auto d = Date::from_ymd(p[0], p[1], p[2]);
  if (!d) return c.bad();
  c.out = Value(*d);
  return true;
}

// DATETIME() keeps whole seconds, as the platform's clock shows them.
bool fn_datetime(Call& c) {
  if (c.count() == 0) {
    DateTime now = clock(c).now();
    c.out = Value(DateTime(now.date(), now.msecs() / 1000 * 1000));
    return true;
  }
  if (c.count() < 3) return c.bad();
  int p[6] = {0, 0, 0, 0, 0, 0};
  if (!parts(c, 0, c.count(), p)) return false;
  auto t = DateTime::from_parts(p[0], p[1], p[2], p[3], p[4], p[5]);
  if (!t) return c.bad();
  c.out = Value(*t);
  return true;
}

bool fn_year(Call& c) {
  Date d;
  return c.date(0, d) && number_result(c, d.empty() ? 0 : d.year());
}

bool fn_month(Call& c) {
  Date d;
  return c.date(0, d) && number_result(c, d.empty() ? 0 : d.month());
}

bool fn_day(Call& c) {
  Date d;
  return c.date(0, d) && number_result(c, d.empty() ? 0 : d.day());
}

bool fn_dtos(Call& c) {
  Date d;
  if (!c.date(0, d)) return false;
  c.out = Value(dtos(d));
  return true;
}

// DTOC(d [, 1]): the environment's form, or YYYYMMDD with 1.
bool fn_dtoc(Call& c) {
  Date d;
  if (!c.date(0, d)) return false;
  c.out = Value(c.has(1) ? dtos(d) : text::dtoc(d));
  return true;
}

// Text that is no date gives the empty date, as the platform's CTOD does.
bool fn_ctod(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  c.out = Value(text::ctod(*s).value_or(Date()));
  return true;
}

bool fn_ctot(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  Value v;
  if (!parse_date_literal(*s, v)) v = Value(DateTime());
  c.out = Value(v.datetime());
  return true;
}

// TTOC(t [, form]): 1 YYYYMMDDHHMMSS, 2 the time alone, 3 YYYY-MM-DDTHH:MM:SS.
bool fn_ttoc(Call& c) {
  DateTime t;
  int64_t form = 0;
  if (!c.datetime(0, t) || (c.has(1) && !c.integer(1, form))) return false;
  std::string s;
  if (form == 1)
    s = text::ttoc14(t);
  else if (form == 2)
    s = t.empty() ? "" : hhmmss(t);
  else if (form == 3)
    s = t.empty() ? "" : dtos(t.date()).insert(6, "-").insert(4, "-") + "T" + hhmmss(t);
  else
    s = text::ttoc(t);
  c.out = Value(std::move(s));
  return true;
}

bool fn_ttod(Call& c) {
  Date d;
  return c.date(0, d) && (c.out = Value(d), true);
}

bool fn_dtot(Call& c) {
  DateTime t;
  return c.datetime(0, t) && (c.out = Value(t), true);
}

// DOW(d [, first day]): 1 is Sunday unless another first day is named.
bool fn_dow(Call& c) {
  Date d;
  int64_t first = 1;
  if (!c.date(0, d) || (c.has(1) && !c.integer(1, first))) return false;
  if (first < 0 || first > 7) return c.bad();
  if (first == 0) first = 1;
  if (d.empty()) return number_result(c, 0);
  return number_result(c, static_cast<int>((d.dow() - first + 7) % 7 + 1));
}

bool fn_cdow(Call& c) {
  Date d;
  if (!c.date(0, d)) return false;
  c.out = Value(d.empty() ? "" : kDays[static_cast<size_t>(d.dow() - 1)]);
  return true;
}

bool fn_cmonth(Call& c) {
  Date d;
  if (!c.date(0, d)) return false;
  c.out = Value(d.empty() ? "" : kMonths[static_cast<size_t>(d.month() - 1)]);
  return true;
}

// GOMONTH(d, n): n months on, the day cut to the end of a shorter month.
bool fn_gomonth(Call& c) {
  Date d;
  int64_t n = 0;
  if (!c.date(0, d) || !c.integer(1, n)) return false;
  if (d.empty()) return c.out = Value(Date()), true;
  if (n < -120000 || n > 120000) return c.bad();
  int64_t m = static_cast<int64_t>(d.year()) * 12 + d.month() - 1 + n;
  int y = static_cast<int>(m / 12 - (m % 12 < 0 ? 1 : 0));
  int mo = static_cast<int>((m % 12 + 12) % 12) + 1;
  for (int day = d.day(); day > 0; --day) {
    if (auto r = Date::from_ymd(y, mo, day)) return c.out = Value(*r), true;
  }
  return c.bad();
}

// TIME([n]): HH:MM:SS, with hundredths when given any argument.
bool fn_time(Call& c) {
  DateTime now = clock(c).now();
  std::string s = hhmmss(now);
  if (c.count() > 0) {
    char b[3] = {'.'};
    put2(b + 1, now.msecs() / 10 % 100);
    s.append(b, sizeof b);
  }
  c.out = Value(std::move(s));
  return true;
}

bool fn_seconds(Call& c) {
  c.out = Value(clock(c).now().msecs() / 1000.0, 3);
  return true;
}

bool time_part(Call& c, int which) {
  DateTime t;
  if (!c.datetime(0, t)) return false;
  int v = which == 0 ? t.hour() : which == 1 ? t.minute() : t.second();
  return number_result(c, t.empty() ? 0 : v);
}
bool fn_hour(Call& c) {
  return time_part(c, 0);
}
bool fn_minute(Call& c) {
  return time_part(c, 1);
}
bool fn_sec(Call& c) {
  return time_part(c, 2);
}

constexpr std::array kDate{
    Builtin{"date", fn_date, 0, 3, kNullIn},     Builtin{"datetime", fn_datetime, 0, 6, kNullIn},
    Builtin{"year", fn_year, 1, 1, kNullIn},     Builtin{"month", fn_month, 1, 1, kNullIn},
    Builtin{"day", fn_day, 1, 1, kNullIn},       Builtin{"dtos", fn_dtos, 1, 1, kNullIn},
    Builtin{"dtoc", fn_dtoc, 1, 2, kNullIn},     Builtin{"ctod", fn_ctod, 1, 1, kNullIn},
    Builtin{"ctot", fn_ctot, 1, 1, kNullIn},     Builtin{"ttoc", fn_ttoc, 1, 2, kNullIn},
    Builtin{"ttod", fn_ttod, 1, 1, kNullIn},     Builtin{"dtot", fn_dtot, 1, 1, kNullIn},
    Builtin{"dow", fn_dow, 1, 2, kNullIn},       Builtin{"cdow", fn_cdow, 1, 1, kNullIn},
    Builtin{"cmonth", fn_cmonth, 1, 1, kNullIn}, Builtin{"gomonth", fn_gomonth, 2, 2, kNullIn},
    Builtin{"time", fn_time, 0, 1, 0},           Builtin{"seconds", fn_seconds, 0, 0, 0},
    Builtin{"hour", fn_hour, 1, 1, kNullIn},     Builtin{"minute", fn_minute, 1, 1, kNullIn},
    Builtin{"sec", fn_sec, 1, 1, kNullIn},
};

}  // namespace

std::span<const Builtin> date_functions() {
  return kDate;
}

}  // namespace qel::expr
