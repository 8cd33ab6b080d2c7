// Walks a compiled program against an environment. One Evaluator per
// evaluation; failures are collected in `why` and reported by the caller.
#pragma once
#include <string_view>
#include <vector>

#include "platform/expr/builtins.h"
#include "platform/expr/node.h"

namespace qel::expr {

class Evaluator {
 public:
  // Nesting of TYPE()/EVALUATE() over expression text that names itself stops here.
  static constexpr int kMaxNesting = 8;

  Evaluator(const Program& p, Env& env, Failure& why, int nesting = 0)
      : p_(p),
        env_(env),
        cx_(env.context()),
        why_(why),
        nesting_(nesting),
        binds_(env.binds_variables()) {}

  bool run(Value& out) { return eval(p_.root, out); }
  bool eval(int32_t i, Value& out);
  int nesting() const { return nesting_; }

 private:
  bool name(const Node& n, Value& out);
  bool field(const Node& n, Value& out);
  bool field_value(const Node& n, Value& out);
  bool field_not_found(const Node& n);
  bool variable(const Node& n, Value& out);
  bool element(const Node& n, Value& out);
  bool call(const Node& n, Value& out);
  bool find_procedure(const Node& n);
  bool call_in_own_list(const Node& n, Value& out);
  bool call_with(const Node& n, std::vector<Value>& args, bool literals_kept, Value& out);
  bool take_back(const Node& n, const std::vector<Value>& args);
  bool literal(const Node& n, Value& out);
  bool operate(const Node& n, Value& out);
  bool member(const Node& n, Value& out);
  bool builtin(const Node& n, Value& out);
  bool store(const Node& n, Value& out);
  bool logic(const Node& n, Value& out);
  bool subscripts(const Node& n, int& row, int& col);
  // What the node names, bound once for this environment until its epoch
  // changes: a run over many rows looks each name up once.
  const Node& bound(const Node& n) {
    if (n.bound_env == &env_ && n.bound_epoch == epoch()) return n;
    return rebind(n);
  }
  const Node& rebind(const Node& n);
  // The environment's epoch, asked once for the names read between two
  // calls of other code (a procedure, a function): only those can change
  // what a name means.
  uint64_t epoch() {
    if (!epoch_known_) epoch_ = env_.binding_epoch(), epoch_known_ = true;
    return epoch_;
  }

  const Program& p_;
  Env& env_;
  Context& cx_;  // the environment's, asked once: every name read would ask it again
  Failure& why_;
  int nesting_;
  bool binds_;  // env_.binds_variables(), a property of the environment
  uint64_t epoch_ = 0;
  bool epoch_known_ = false;
};

// Compiles and evaluates `src` below an evaluation at depth `nesting`.
bool evaluate_nested(std::string_view src, Env& env, int nesting, Value& out, Failure& why);

}  // namespace qel::expr
