// The functions of the language. Each receives its evaluated arguments (a
// lazy one, like IIF, evaluates them itself) and writes one result. Argument
// counts are checked when compiling; types when called.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/expr/env.h"
#include "platform/expr/failure.h"

namespace qel::expr {

class Evaluator;

struct Call {
  Env& env;
  Evaluator& ev;
  std::span<Value> args;           // evaluated arguments; empty for lazy functions
  std::span<const int32_t> nodes;  // the argument nodes
  Value& out;
  Failure& why;

  size_t count() const { return nodes.size(); }
  bool has(size_t i) const { return i < nodes.size(); }
  bool fail(int number, std::string msg = {}) { return why.set(number, std::move(msg)); }
  bool bad() { return fail(err::kBadArgument); }

  // Typed arguments: each fails with 11 when the argument is of another kind.
  const std::string* text(size_t i);
  bool number(size_t i, double& d);
  bool integer(size_t i, int64_t& n);    // truncated toward zero
  bool date(size_t i, Date& d);          // a date, or the date of a date-time
  bool datetime(size_t i, DateTime& t);  // a date-time, or a date at midnight
  bool logical(size_t i, bool& b);
  // Lazy functions: evaluates argument `i`.
  bool eval(size_t i, Value& v);
  // Nested evaluation of expression text (TYPE, EVALUATE).
  bool evaluate_text(std::string_view src, Value& v);
  bool exact() const { return env.exact(); }
  int decimals() const { return env.decimals(); }
};

using BuiltinFn = bool (*)(Call&);

enum BuiltinFlag : uint8_t {
  kNullIn = 1,  // a .NULL. argument gives .NULL. without calling
  kLazy = 2,    // arguments are evaluated by the function
};
inline constexpr uint8_t kMany = 255;

struct Builtin {
  std::string_view name;  // lower case
  BuiltinFn fn;
  uint8_t min_args;
  uint8_t max_args;
  uint8_t flags;
};

// The function a lower-case name calls: the exact name, else (four letters
// or more) the first whose name it begins, as the platform lets names be cut.
const Builtin* find_builtin(std::string_view lower_name);

// The tables, one per group of functions.
std::span<const Builtin> text_functions();
std::span<const Builtin> number_functions();
std::span<const Builtin> date_functions();
std::span<const Builtin> other_functions();
std::span<const Builtin> object_functions();
std::span<const Builtin> file_functions();

}  // namespace qel::expr
