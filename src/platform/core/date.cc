#include "platform/core/date.h"

#include <cstdio>

namespace qel {

namespace {
// Fliegel & Van Flandern conversions, valid for the whole proleptic calendar range we meet.
int32_t to_jdn(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}
bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int month_days(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}
}  // namespace

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > month_days(year, month)) return std::nullopt;
  return from_jdn(to_jdn(year, month, day));
}

void Date::ymd(int& y, int& m, int& d) const {
  if (empty()) {
    y = m = d = 0;
    return;
  }
  int64_t a = static_cast<int64_t>(jdn_) + 32044;  // a damaged date-time can hold any day number
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t dd = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * dd / 4;
  int64_t mm = (5 * e + 2) / 153;
  d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
  m = static_cast<int>(mm + 3 - 12 * (mm / 10));
  y = static_cast<int>(100 * b + dd - 4800 + mm / 10);
}

int Date::year() const {
  int y, m, d;
  ymd(y, m, d);
  return y;
}
int Date::month() const {
  int y, m, d;
  ymd(y, m, d);
  return m;
}
int Date::day() const {
  int y, m, d;
  ymd(y, m, d);
  return d;
}
int Date::dow() const {
  return empty() ? 0 : static_cast<int>((jdn_ + 1) % 7) + 1;
}

std::string Date::dtos() const {
  if (empty()) return std::string(8, ' ');
  int y, m, d;
  ymd(y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::optional<Date> Date::from_dtos(const std::string& s) {
  if (s.find_first_not_of(' ') == std::string::npos) return Date();
  if (s.size() != 8) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return from_ymd(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)), std::stoi(s.substr(6, 2)));
}

std::optional<DateTime> DateTime::from_parts(int y, int mo, int d, int h, int mi, int s, int ms) {
  auto date = Date::from_ymd(y, mo, d);
  if (!date || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
    return std::nullopt;
  return DateTime(*date, ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

DateTime DateTime::plus_msecs(int64_t n) const {
  if (empty()) return *this;
  int64_t total = static_cast<int64_t>(ms_) + n;
  int64_t days = total >= 0 ? total / 86400000 : -((-total + 86399999) / 86400000);
  int64_t rest = total - days * 86400000;
  return DateTime(Date::from_jdn(static_cast<int32_t>(date_.jdn() + days)),
                  static_cast<int32_t>(rest));
}

double DateTime::seconds_between(DateTime a, DateTime b) {
  int64_t da = static_cast<int64_t>(b.date_.jdn() - a.date_.jdn()) * 86400000 + (b.ms_ - a.ms_);
  return static_cast<double>(da) / 1000.0;
}

}  // namespace qel
