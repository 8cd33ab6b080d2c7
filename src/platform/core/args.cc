#include "platform/core/args.h"

#include <cmath>
#include <limits>

namespace qel {

const Value& Args::value(size_t i) const {
  static const Value kNull;
  return has(i) ? v_[i] : kNull;
}

// The readers below look at the argument itself: value()'s blank is a local
// static, tested for its construction on every call.

std::string Args::text(size_t i, std::string def) const {
  if (i < v_.size() && v_[i].is_text()) return v_[i].text();
  return def;
}

const std::string& Args::text_ref(size_t i) const {
  static const std::string none;
  return i < v_.size() && v_[i].is_text() ? v_[i].text() : none;
}

double Args::number(size_t i, double def) const {
  return i < v_.size() && v_[i].is_number() ? v_[i].number() : def;
}

int Args::whole(size_t i, int def) const {
  if (i >= v_.size() || !v_[i].is_number()) return def;
  const double n = std::trunc(v_[i].number());
  if (std::isnan(n)) return def;
  if (n <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(n);
}

bool Args::logical(size_t i, bool def) const {
  return i < v_.size() && v_[i].is_logical() ? v_[i].logical() : def;
}

Date Args::date(size_t i, Date def) const {
  if (i >= v_.size()) return def;
  const Value& v = v_[i];
  return v.is_date() || v.is_datetime() ? v.date() : def;
}

DateTime Args::datetime(size_t i, DateTime def) const {
  if (i >= v_.size()) return def;
  const Value& v = v_[i];
  return v.is_date() || v.is_datetime() ? v.datetime() : def;
}

}  // namespace qel
