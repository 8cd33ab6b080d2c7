#include "platform/core/args.h"

#include <cmath>
#include <limits>

namespace qel {

const Value& Args::value(size_t i) const {
  static const Value kNull;
  return has(i) ? v_[i] : kNull;
}

// The readers look at the argument itself: value()'s blank is a local
// static, tested for its construction on every call.

std::string Args::text(size_t i, std::string def) const {
  if (i < v_.size() && v_[i].is_text()) return v_[i].text();
  return def;
}

int Args::whole(size_t i, int def) const {
  if (i >= v_.size() || !v_[i].is_number()) return def;
  const double n = std::trunc(v_[i].number());
  if (std::isnan(n)) return def;
  if (n <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(n);
}

}  // namespace qel
