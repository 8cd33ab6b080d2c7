#include "platform/expr/builtins.h"

#include <algorithm>
#include <cmath>

#include "platform/expr/eval.h"

namespace qel::expr {

const std::string* Call::text(size_t i) {
  if (i < args.size() && args[i].is_text()) return &args[i].text();
  bad();
  return nullptr;
}

bool Call::number(size_t i, double& d) {
  if (i >= args.size() || !args[i].is_number()) return bad();
  d = args[i].number();
  return true;
}

bool Call::integer(size_t i, int64_t& n) {
  double d = 0;
  if (!number(i, d) || std::isnan(d)) return bad();
  constexpr double kLimit = 9.0e15;  // beyond this a double holds no exact whole number
  n = static_cast<int64_t>(std::trunc(std::clamp(d, -kLimit, kLimit)));
  return true;
}

bool Call::date(size_t i, Date& d) {
  if (i >= args.size() || !(args[i].is_date() || args[i].is_datetime())) return bad();
  d = args[i].date();
  return true;
}

bool Call::datetime(size_t i, DateTime& t) {
  if (i >= args.size() || !(args[i].is_date() || args[i].is_datetime())) return bad();
  t = args[i].datetime();
  return true;
}

bool Call::logical(size_t i, bool& b) {
  if (i >= args.size() || !args[i].is_logical()) return bad();
  b = args[i].logical();
  return true;
}

bool Call::eval(size_t i, Value& v) {
  return i < nodes.size() && ev.eval(nodes[i], v);
}

bool Call::evaluate_text(std::string_view src, Value& v) {
  return evaluate_nested(src, env, ev.nesting() + 1, v, why);
}

namespace {

template <typename F>
const Builtin* each(F&& match) {
  for (auto group : {text_functions(), number_functions(), date_functions(), other_functions(),
                     object_functions(), file_functions()})
    for (const Builtin& b : group)
      if (match(b)) return &b;
  return nullptr;
}

}  // namespace

const Builtin* find_builtin(std::string_view name) {
  if (const Builtin* b = each([&](const Builtin& b) { return b.name == name; })) return b;
  if (name.size() < 4) return nullptr;
  return each([&](const Builtin& b) { return b.name.substr(0, name.size()) == name; });
}

}  // namespace qel::expr
