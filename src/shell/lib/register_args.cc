#include "shell/lib/register_args.h"

namespace qel::shell::lib {

std::string Args::text(size_t i, std::string def) const {
  if (!has(i)) return def;
  return v_[i].is_text() ? v_[i].text() : std::string();
}

double Args::number(size_t i, double def) const {
  if (!has(i)) return def;
  return v_[i].number();
}

bool Args::logical(size_t i, bool def) const {
  if (!has(i)) return def;
  return v_[i].logical();
}

Date Args::date(size_t i) const {
  if (!has(i)) return {};
  if (v_[i].is_datetime()) return v_[i].datetime().date();
  return v_[i].date();
}

DateTime Args::datetime(size_t i) const {
  if (!has(i)) return {};
  if (v_[i].is_date()) return DateTime(v_[i].date(), 0);
  return v_[i].datetime();
}

void add(Registry& r, const char* name, LibFn fn) {
  r.add(name, [fn = std::move(fn)](Context& cx, std::vector<Value>& v) {
    const Args a(v);
    return fn(cx, a);
  });
}

}  // namespace qel::shell::lib
