#include "platform/report/totals.h"

namespace qel::report {
namespace {

// -1, 0, 1; nullopt for values that do not compare.
std::optional<int> compare(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return std::nullopt;
  auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (a.kind()) {
    case Kind::Number:
      return order(a.number(), b.number());
    case Kind::Date:
      return order(a.date(), b.date());
    case Kind::DateTime:
      return order(a.datetime(), b.datetime());
    case Kind::Text:
      return order(a.text(), b.text());
    default:
      return std::nullopt;
  }
}

}  // namespace

void Total::add(const Value& v) {
  ++count_;
  sum_ += v.number();
  if (v.is_number() && v.decimals() > decimals_) decimals_ = v.decimals();
  if (calc_ != Calc::Min && calc_ != Calc::Max) return;
  if (v.is_null()) return;
  if (!extreme_) {
    extreme_ = v;
    return;
  }
  const auto c = compare(v, *extreme_);
  if (c && ((calc_ == Calc::Min && *c < 0) || (calc_ == Calc::Max && *c > 0))) extreme_ = v;
}

void Total::reset() {
  sum_ = 0;
  count_ = 0;
  decimals_ = -1;
  extreme_.reset();
}

Value Total::value() const {
  switch (calc_) {
    case Calc::Count:
      return Value(static_cast<int64_t>(count_));
    case Calc::Avg:
      return Value(count_ ? sum_ / static_cast<double>(count_) : 0.0);
    case Calc::Min:
    case Calc::Max:
      return extreme_ ? *extreme_ : Value();
    default:
      return Value(sum_, decimals_);
  }
}

}  // namespace qel::report
