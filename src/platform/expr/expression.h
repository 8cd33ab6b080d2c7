// A compiled expression of the platform's language: compiled once, evaluated
// many times (index keys and FOR filters for every record, conditions of
// commands, the console). Failures are reported through the context's
// ErrorSink with the platform's numbers and never thrown: 10 syntax,
// 1231 missing operand, 9 type mismatch, 11 bad argument, 12 unknown name,
// 13 unknown alias, 1001 unknown function, 1307 division by zero.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/value.h"
#include "platform/expr/env.h"

namespace qel::expr {

struct Program;

// A field an expression reads. A bare name (alias empty) is a field of the
// current area when it has one, else a variable; it is listed either way.
struct FieldRef {
  std::string alias;  // upper case; empty for the current area
  std::string name;   // lower case
  friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

class Expression {
 public:
  // Compiles `text`; reports a failure to `errors` and gives nullopt.
  static std::optional<Expression> compile(std::string_view text, ErrorSink& errors);
  // Compiles the longest expression at the start of `text`, for a clause of a
  // statement ("x + 1 FOR y > 2", "a, b TO c"); `used` counts the bytes up to
  // where the rest of the statement begins (text.size() when nothing is left).
  static std::optional<Expression> compile_prefix(std::string_view text, size_t& used,
                                                  ErrorSink& errors);

  // Evaluates with the record and variables `env` shows; false after
  // reporting the failure to env's error sink.
  bool evaluate(Env& env, Value& out) const;
  std::optional<Value> evaluate(Env& env) const;
  // A condition (FOR, WHILE): .NULL. counts as false; a result that is no
  // logical value fails with 9.
  std::optional<bool> test(Env& env) const;

  const std::string& text() const { return text_; }
  // The compiled tree, for callers that recognise common shapes of it.
  const Program& program() const { return *program_; }
  // The fields read, each once, in the order they first appear.
  const std::vector<FieldRef>& fields() const { return fields_; }

 private:
  Expression() = default;
  static Expression made(std::string_view text, std::shared_ptr<const Program> p);
  std::string text_;
  std::shared_ptr<const Program> program_;  // shared by copies; bindings are per environment
  std::vector<FieldRef> fields_;
};

// Compiles and evaluates `text` once; failures are reported as by Expression.
std::optional<Value> evaluate_text(std::string_view text, Env& env);

}  // namespace qel::expr
