#include "platform/store/transfer/excel_dates.h"

#include <cmath>

namespace qel::transfer {
namespace {

constexpr int32_t kMsPerDay = 86400000;

int32_t epoch() {
  return Date::from_ymd(1899, 12, 30)->jdn();
}
int32_t march_1900() {
  return Date::from_ymd(1900, 3, 1)->jdn();
}

}  // namespace

std::optional<double> excel_serial(Date d) {
  if (d.empty()) return std::nullopt;
  int32_t serial = d.jdn() - epoch();
  if (d.jdn() < march_1900()) --serial;  // before the fictitious 1900-02-29
  if (serial < 1) return std::nullopt;
  return serial;
}

std::optional<double> excel_serial(DateTime t) {
  auto day = excel_serial(t.date());
  if (!day) return std::nullopt;
  return *day + static_cast<double>(t.msecs()) / kMsPerDay;
}

Date date_from_serial(double serial) {
  return datetime_from_serial(std::floor(serial)).date();
}

DateTime datetime_from_serial(double serial) {
  if (!(serial >= 1) || serial >= 2958466) return DateTime();  // also NaN; past 9999-12-31
  auto total = static_cast<int64_t>(std::llround(serial * kMsPerDay));
  auto day = static_cast<int32_t>(total / kMsPerDay);
  auto ms = static_cast<int32_t>(total % kMsPerDay);
  if (day < 60) ++day;  // days before the fictitious 1900-02-29 (itself read as the 28th)
  return DateTime(Date::from_jdn(epoch() + day), ms);
}

}  // namespace qel::transfer
