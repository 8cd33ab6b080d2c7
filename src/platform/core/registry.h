// Named procedures and functions that the command interpreter reaches
// (`DO name WITH …`, `name(…)` in expressions). Every layer registers its own
// under the names the system uses; names are case-insensitive.
//
// A name has one owner: a second registration of a name is remembered in
// duplicates() (the later one is what find() gives, so that a test may put
// a stand-in over a procedure), and the program's registration refuses to
// start while there is any (program/register_program.h).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/args.h"
#include "platform/core/value.h"

namespace qel {

class Context;

// Arguments come by reference: a procedure may write back into a variable
// that the caller passed by name (DO … WITH var).
using Procedure = std::function<Value(Context&, std::vector<Value>& args)>;
// Most procedures only read theirs, by the one rule of Args.
using ArgsProcedure = std::function<Value(Context&, const Args& args)>;

// What add() keeps of an ArgsProcedure: a caller that calls one procedure
// many times (an expression over the rows of a grid) takes `p` out of it by
// Procedure::target<ArgsCall>() and calls it without this wrapper.
struct ArgsCall {
  ArgsProcedure p;
  Value operator()(Context& cx, std::vector<Value>& v) const { return p(cx, Args(v)); }
};

class Registry {
 public:
  void add(const std::string& name, Procedure p);
  void add(const std::string& name, ArgsProcedure p);
  const Procedure* find(const std::string& name) const;
  // Counts the registrations: what a caller took out of a procedure found
  // (its ArgsCall) holds while the count stays.
  uint64_t version() const { return version_; }
  bool has(const std::string& name) const { return find(name) != nullptr; }
  std::vector<std::string> names() const;
  // The names registered again, in lower case, in the order it happened.
  const std::vector<std::string>& duplicates() const { return duplicates_; }
  // Adds every entry of `other` as add() would.
  void take(Registry&& other);

 private:
  std::map<std::string, Procedure> procs_;  // keys in lower case
  std::vector<std::string> duplicates_;
  uint64_t version_ = 0;
};

}  // namespace qel
