// The compiled form of an expression: a tree of nodes kept in one vector,
// children by index. Names are resolved as far as compiling can: function
// names to built-ins or store functions; fields, variables and procedures
// on first evaluation, kept until the environment's binding epoch changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/value.h"
#include "platform/expr/env.h"

namespace qel::expr {

struct Builtin;

enum class Op : uint8_t {
  Literal,
  Name,     // bare name: field of the current area, else memory variable
  Field,    // alias.field / alias->field
  Var,      // m.name / m->name
  Element,  // name[i] / name[i, j] (args: the subscripts)
  Call,     // name(args): an array element if `name` is an array, else a registered procedure
  Builtin,  // a function of the language
  Store,    // a function of the store
  Ref,      // @name as an argument: passed by reference
  Member,   // head.member… of an object; a call with args when `call`
  Neg,
  Pos,
  Not,
  And,
  Or,
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Pow,
  Eq,
  ExactEq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  Contains,
};

struct Node {
  Op op = Op::Literal;
  int32_t a = -1, b = -1;     // operands of operators
  std::vector<int32_t> args;  // arguments of calls and subscripts
  Value literal;
  std::string alias;              // upper case; Field only
  std::string name;               // lower case
  std::vector<std::string> path;  // Member: the head and its members, lower case
  bool call = false;              // Member: head.….method(args)
  const Builtin* fn = nullptr;
  StoreFn store = StoreFn::Recno;

  // Bindings, valid for `bound_env` at `bound_epoch`: the field (Name,
  // Field), the variable (Name, Var, Ref, Call) and a Call's procedure (a
  // missing one is looked for again).
  mutable const Env* bound_env = nullptr;
  mutable uint64_t bound_epoch = 0;
  mutable FieldSlot bound;
  mutable VarHandle bound_var;
  mutable const Procedure* bound_proc = nullptr;
  // The procedure itself when it was registered as one reading Args, taken
  // at the registry's version `args_version` (a registration over the name
  // replaces it).
  mutable const ArgsProcedure* bound_args = nullptr;
  mutable uint64_t args_version = 0;
  // A Call's argument list, kept from one evaluation to the next (a grid
  // calls the same procedure for every row); a call of the node inside its
  // own call takes a list of its own.
  mutable std::vector<Value> arg_room;
  mutable bool arg_room_busy = false;
  // arg_room holds the literals of `args`: the last call through it read
  // them by Args, which changes none.
  mutable bool literals_kept = false;
};

struct Program {
  std::vector<Node> nodes;
  int32_t root = -1;
};

}  // namespace qel::expr
