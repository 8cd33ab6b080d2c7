// Conditional, null and type functions, the comparisons BETWEEN and INLIST
// (which follow SET EXACT as the = operator does), and SET() of the settings
// the evaluator reads.
#include <array>

#include "platform/expr/builtins.h"
#include "platform/expr/eval.h"
#include "platform/expr/objects.h"
#include "platform/expr/operators.h"
#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

bool empty_value(const Value& v) {
  switch (v.kind()) {
    case Kind::Text:
      return v.text().find_first_not_of(" \t\r\n") == std::string::npos;
    case Kind::Number:
      return v.number() == 0;
    case Kind::Date:
      return v.date().empty();
    case Kind::DateTime:
      return v.datetime().empty();
    case Kind::Logical:
      return !v.logical();
    case Kind::Null:
      break;
  }
  return false;
}

// A condition of IIF/ICASE: .NULL. counts as false.
bool condition(Call& c, size_t i, bool& yes) {
  Value v;
  if (!c.eval(i, v)) return false;
  if (!v.is_null() && !v.is_logical()) return c.bad();
  yes = v.logical();
  return true;
}

bool fn_iif(Call& c) {
  bool yes = false;
  return condition(c, 0, yes) && c.eval(yes ? 1 : 2, c.out);
}

// ICASE(cond1, value1 [, cond2, value2 …] [, otherwise]); no match and no
// otherwise gives .NULL.
bool fn_icase(Call& c) {
  size_t n = c.count();
  for (size_t i = 0; i + 1 < n; i += 2) {
    bool yes = false;
    if (!condition(c, i, yes)) return false;
    if (yes) return c.eval(i + 1, c.out);
  }
  if (n % 2 == 1) return c.eval(n - 1, c.out);
  c.out = Value();
  return true;
}

bool fn_evl(Call& c) {
  if (!c.eval(0, c.out)) return false;
  if (c.out.is_null() || empty_value(c.out)) return c.eval(1, c.out);
  return true;
}

bool fn_nvl(Call& c) {
  c.out = c.args[0].is_null() ? c.args[1] : c.args[0];
  return true;
}

bool fn_isnull(Call& c) {
  c.out = Value(c.args[0].is_null());
  return true;
}

bool fn_empty(Call& c) {
  c.out = Value(empty_value(c.args[0]));
  return true;
}

TextMatch equal_match(Call& c) {
  return c.exact() ? TextMatch::Padded : TextMatch::Prefix;
}

bool fn_between(Call& c) {
  int lo = 0, hi = 0;
  TextMatch m = equal_match(c);
  if (!order(c.args[0], c.args[1], m, lo) || !order(c.args[0], c.args[2], m, hi)) return c.bad();
  c.out = Value(lo >= 0 && hi <= 0);
  return true;
}

bool fn_inlist(Call& c) {
  if (c.args[0].is_null()) return c.out = Value(), true;
  bool any_null = false;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i].is_null()) {
      any_null = true;
      continue;
    }
    int r = 0;
    if (!order(c.args[0], c.args[i], equal_match(c), r)) return c.fail(err::kDataTypeMismatch);
    if (r == 0) return c.out = Value(true), true;
  }
  c.out = any_null ? Value() : Value(false);
  return true;
}

bool letter(Call& c, char l) {
  c.out = Value(std::string(1, l));
  return true;
}

// TYPE(text [, 1]): the type letter of the expression in `text`, U when it
// cannot be evaluated; with 1, A for the name of an array.
bool fn_type(Call& c) {
  const std::string* src = c.text(0);
  if (!src) return false;
  if (c.has(1)) {
    std::string name = name_lower(*src);
    std::erase(name, ' ');
    return letter(c, c.env.is_array(name) ? 'A' : 'U');
  }
  Failure quiet;
  Value v;
  if (!evaluate_nested(*src, c.env, c.ev.nesting() + 1, v, quiet)) return letter(c, 'U');
  return letter(c, type_letter(c.env.context(), v));
}

bool fn_vartype(Call& c) {
  return letter(c, type_letter(c.env.context(), c.args[0]));
}

bool fn_evaluate(Call& c) {
  const std::string* src = c.text(0);
  return src && c.evaluate_text(*src, c.out);
}

// A setting's name as written or cut to four letters or more.
bool names(const std::string& given, std::string_view setting) {
  return given.size() >= 4 && setting.starts_with(given);
}

// SET("DECIMALS") gives the number, SET("EXACT") "ON" or "OFF"; other
// settings are not the evaluator's to tell.
bool fn_set(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  std::string name = name_upper(*s);
  std::erase(name, ' ');
  if (names(name, "DECIMALS")) return c.out = Value(c.decimals()), true;
  if (names(name, "EXACT")) return c.out = Value(c.exact() ? "ON" : "OFF"), true;
  return c.bad();
}

constexpr std::array kOther{
    Builtin{"iif", fn_iif, 3, 3, kLazy},
    Builtin{"icase", fn_icase, 2, kMany, kLazy},
    Builtin{"evl", fn_evl, 2, 2, kLazy},
    Builtin{"nvl", fn_nvl, 2, 2, 0},
    Builtin{"isnull", fn_isnull, 1, 1, 0},
    Builtin{"empty", fn_empty, 1, 1, 0},
    Builtin{"between", fn_between, 3, 3, kNullIn},
    Builtin{"inlist", fn_inlist, 2, kMany, 0},
    Builtin{"type", fn_type, 1, 2, 0},
    Builtin{"vartype", fn_vartype, 1, 2, 0},
    Builtin{"evaluate", fn_evaluate, 1, 1, 0},
    Builtin{"set", fn_set, 1, 1, 0},
};

}  // namespace

std::span<const Builtin> other_functions() {
  return kOther;
}

}  // namespace qel::expr
