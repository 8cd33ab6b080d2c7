// Calendar dates as Julian day numbers, date-times as day + milliseconds.
// The empty date is its own value (day number 0), never 0001-01-01; this is
// also how DBF T fields and *.MEM files keep them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class Date {
 public:
  constexpr Date() = default;
  static constexpr Date from_jdn(int32_t jdn) {
    Date d;
    d.jdn_ = jdn;
    return d;
  }
  // Proleptic Gregorian; an impossible day (2023-02-30) gives nullopt.
  static std::optional<Date> from_ymd(int year, int month, int day);

  constexpr bool empty() const { return jdn_ == 0; }
  constexpr int32_t jdn() const { return jdn_; }
  int year() const;
  int month() const;
  int day() const;
  void ymd(int& y, int& m, int& d) const;
  // 1 = Sunday … 7 = Saturday, as DOW() of the original platform.
  int dow() const;
  Date plus_days(int32_t n) const { return empty() ? *this : from_jdn(jdn_ + n); }

  // "YYYYMMDD", or 8 blanks for the empty date (DTOS, DBF D fields).
  std::string dtos() const;
  // Parses "YYYYMMDD"; blanks give the empty date, nonsense gives nullopt.
  static std::optional<Date> from_dtos(const std::string& s);

  friend constexpr bool operator==(Date a, Date b) { return a.jdn_ == b.jdn_; }
  friend constexpr auto operator<=>(Date a, Date b) { return a.jdn_ <=> b.jdn_; }

 private:
  int32_t jdn_ = 0;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr DateTime(Date d, int32_t ms) : date_(d), ms_(d.empty() ? 0 : ms) {}
  static std::optional<DateTime> from_parts(int y, int mo, int d, int h, int mi, int s, int ms = 0);

  constexpr bool empty() const { return date_.empty(); }
  constexpr Date date() const { return date_; }
  constexpr int32_t msecs() const { return ms_; }  // since midnight
  int hour() const { return ms_ / 3600000; }
  int minute() const { return ms_ / 60000 % 60; }
  int second() const { return ms_ / 1000 % 60; }
  DateTime plus_msecs(int64_t n) const;
  // Seconds between two date-times (b - a as in the platform's T1 - T2).
  static double seconds_between(DateTime a, DateTime b);

  friend constexpr bool operator==(DateTime a, DateTime b) {
    return a.date_ == b.date_ && a.ms_ == b.ms_;
  }
  friend constexpr auto operator<=>(DateTime a, DateTime b) {
    if (auto c = a.date_ <=> b.date_; c != 0) return c;
    return a.ms_ <=> b.ms_;
  }

 private:
  Date date_;
  int32_t ms_ = 0;
};

}  // namespace qel
