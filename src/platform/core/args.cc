#include "platform/core/args.h"

#include <cmath>
#include <limits>

namespace qel {

const Value& Args::value(size_t i) const {
  static const Value kNull;
  return has(i) ? v_[i] : kNull;
}

std::string Args::text(size_t i, std::string def) const {
  return value(i).is_text() ? value(i).text() : def;
}

double Args::number(size_t i, double def) const {
  return value(i).is_number() ? value(i).number() : def;
}

int Args::whole(size_t i, int def) const {
  if (!value(i).is_number()) return def;
  const double n = std::trunc(value(i).number());
  if (std::isnan(n)) return def;
  if (n <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(n);
}

bool Args::logical(size_t i, bool def) const {
  return value(i).is_logical() ? value(i).logical() : def;
}

Date Args::date(size_t i, Date def) const {
  const Value& v = value(i);
  return v.is_date() || v.is_datetime() ? v.date() : def;
}

DateTime Args::datetime(size_t i, DateTime def) const {
  const Value& v = value(i);
  return v.is_date() || v.is_datetime() ? v.datetime() : def;
}

}  // namespace qel
