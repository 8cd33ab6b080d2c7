/*
 * Compiles expression text into a program once and runs it against an environment as often as
 * needed. Both compile paths parse into a new Program and hand it to made(), which keeps the
 * trimmed text and the field list beside it. An Evaluator notes trouble in a Failure, which
 * report() passes to the error sink; nested evaluation leaves its Failure to the caller.
 */
#include "platform/expr/expression.h"

#include <algorithm>
#include <cctype>

#include "platform/expr/eval.h"
#include "platform/expr/parser.h"

namespace qel::expr {

namespace {

std::vector<FieldRef> fields_of(const Program& p) {
  std::vector<FieldRef> out;
  for (const Node& n : p.nodes) {
    if (n.op != Op::Name && n.op != Op::Field) continue;
    FieldRef f{n.alias, n.name};
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(std::move(f));
  }
  return out;
}

void report(ErrorSink& sink, const Failure& why, std::string_view text) {
  // A failed field read is in the sink already; raising it again would report one error twice.
  if (why.reported) return;
  sink.raise(why.number, why.text(), std::string(text));
}

}  // namespace

Expression Expression::made(std::string_view text, std::shared_ptr<const Program> p) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  Expression e;
  e.text_ = std::string(text);
  // Must come before the move below, which leaves `p` empty.
  e.fields_ = fields_of(*p);
  e.program_ = std::move(p);
  return e;
}

std::optional<Expression> Expression::compile(std::string_view text, ErrorSink& errors) {
  auto p = std::make_shared<Program>();
  Failure why;
  if (!parse(text, *p, why)) {
    report(errors, why, text);
    return std::nullopt;
  }
  return made(text, std::move(p));
}

std::optional<Expression> Expression::compile_prefix(std::string_view text, size_t& used,
                                                     ErrorSink& errors) {
  auto p = std::make_shared<Program>();
  Failure why;
  if (!parse_prefix(text, *p, used, why)) {
    report(errors, why, text);
    return std::nullopt;
  }
  return made(text.substr(0, used), std::move(p));
}

// The Evaluator is new on each call, but name bindings are kept in the program's nodes, so the
// next row can reuse them.
bool Expression::evaluate(Env& env, Value& out) const {
  Failure why;
  if (!program_)
    why.set(err::kSyntax);  // a moved-from expression
  else if (Evaluator(*program_, env, why).run(out))
    return true;
  report(env.context().errors(), why, text_);
  return false;
}

std::optional<Value> Expression::evaluate(Env& env) const {
  Value v;
  if (!evaluate(env, v)) return std::nullopt;
  return v;
}

std::optional<bool> Expression::test(Env& env) const {
  Value v;
  if (!evaluate(env, v)) return std::nullopt;
  if (v.is_null()) return false;
  if (!v.is_logical()) {
    // evaluate() succeeded, so this mismatch has no Failure behind it and is raised here.
    env.context().errors().raise(err::kDataTypeMismatch, {}, text_);
    return std::nullopt;
  }
  return v.logical();
}

std::optional<Value> evaluate_text(std::string_view text, Env& env) {
  auto e = Expression::compile(text, env.context().errors());
  if (!e) return std::nullopt;
  return e->evaluate(env);
}

bool evaluate_nested(std::string_view src, Env& env, int nesting, Value& out, Failure& why) {
  // Depth 8 still runs and 9 fails, which ends text that keeps evaluating itself.
  if (nesting > Evaluator::kMaxNesting)
    return why.set(err::kSyntax, "Wyrażenie jest zbyt złożone.");
  Program p;
  if (!parse(src, p, why)) return false;
  return Evaluator(p, env, why, nesting).run(out);
}

}  // namespace qel::expr
