#include "platform/expr/eval.h"

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "platform/expr/objects.h"
#include "platform/expr/operators.h"
#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

bool not_found(Failure& why, std::string_view name) {
  return why.set(err::kVariableNotFound, "Nie znaleziono zmiennej '" + name_upper(name) + "'.");
}

// Arguments of one call: on the stack for the usual few, else on the heap.
// Only the values the call takes are made (a one-argument function makes
// one, not four).
class ArgBuffer {
 public:
  explicit ArgBuffer(size_t n) : n_(n) {
    if (n > kSmall) {
      big_.resize(n);
      return;
    }
    for (size_t k = 0; k < n; ++k) new (small() + k) Value();
  }
  ~ArgBuffer() {
    if (n_ > kSmall) return;
    for (size_t k = 0; k < n_; ++k) small()[k].~Value();
  }
  ArgBuffer(const ArgBuffer&) = delete;
  ArgBuffer& operator=(const ArgBuffer&) = delete;
  std::span<Value> span() {
    return n_ <= kSmall ? std::span<Value>(small(), n_) : std::span<Value>(big_);
  }

 private:
  static constexpr size_t kSmall = 4;
  Value* small() { return std::launder(reinterpret_cast<Value*>(room_)); }
  size_t n_;
  alignas(Value) unsigned char room_[kSmall * sizeof(Value)];
  std::vector<Value> big_;
};

// The argument list of a procedure call: procedures take a vector, and one
// per call is an allocation per row of a grid or a scan; lists given back
// are kept (emptied, their room kept) for the next call, a nested one
// taking another.
class ArgList {
 public:
  explicit ArgList(size_t n) {
    std::vector<std::vector<Value>>& s = spare();
    if (!s.empty()) {
      v_ = std::move(s.back());
      s.pop_back();
    }
    v_.resize(n);
  }
  ~ArgList() {
    std::vector<std::vector<Value>>& s = spare();
    if (s.size() >= kKept) return;
    v_.clear();
    s.push_back(std::move(v_));
  }
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  std::vector<Value>& get() { return v_; }

 private:
  static constexpr size_t kKept = 16;
  static std::vector<std::vector<Value>>& spare() {
    thread_local std::vector<std::vector<Value>> s;
    return s;
  }
  std::vector<Value> v_;
};

}  // namespace

// Every case is a call of its own: the dispatch keeps no frame.
bool Evaluator::eval(int32_t i, Value& out) {
  const Node& n = p_.nodes[static_cast<size_t>(i)];
  switch (n.op) {
    case Op::Literal:
      return literal(n, out);
    case Op::Name:
      return name(n, out);
    case Op::Field:
      return field(n, out);
    case Op::Var:
    case Op::Ref:
      return variable(n, out);
    case Op::Element:
      return element(n, out);
    case Op::Member:
      return member(n, out);
    case Op::Call:
      return call(n, out);
    case Op::Builtin:
      return builtin(n, out);
    case Op::Store:
      return store(n, out);
    case Op::And:
    case Op::Or:
      return logic(n, out);
    default:
      return operate(n, out);
  }
}

[[gnu::noinline]] bool Evaluator::literal(const Node& n, Value& out) {
  out = n.literal;
  return true;
}

[[gnu::noinline]] bool Evaluator::operate(const Node& n, Value& out) {
  switch (n.op) {
    case Op::Neg:
    case Op::Pos: {
      Value a;
      return eval(n.a, a) && unary(n.op, a, out, why_);
    }
    case Op::Not: {
      Value a;
      if (!eval(n.a, a)) return false;
      if (a.is_null()) return out = Value(), true;
      if (!a.is_logical()) return why_.set(err::kDataTypeMismatch);
      out = Value(!a.logical());
      return true;
    }
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
    case Op::Pow: {
      Value a, b;
      return eval(n.a, a) && eval(n.b, b) && arithmetic(n.op, a, b, env_.decimals(), out, why_);
    }
    default: {
      Value a, b;
      return eval(n.a, a) && eval(n.b, b) && comparison(n.op, a, b, env_.exact(), out, why_);
    }
  }
}

// The node bound anew: bound() found it bound for another environment or epoch.
[[gnu::noinline]] const Node& Evaluator::rebind(const Node& n) {
  const uint64_t epoch = this->epoch();
  n.bound = {};
  n.bound_var = {};
  n.bound_proc = nullptr;
  if (n.op == Op::Name || n.op == Op::Field) n.bound = env_.resolve_field(n.alias, n.name);
  const bool names_variable = n.op == Op::Var || n.op == Op::Ref || n.op == Op::Call ||
                              (n.op == Op::Name && n.bound.status != FieldSlot::kFound);
  if (names_variable && binds_) n.bound_var = env_.bind_variable(n.name);
  n.bound_env = &env_;
  n.bound_epoch = epoch;
  return n;
}

// A bare name is a field of the current area first, then a memory variable.
bool Evaluator::name(const Node& n, Value& out) {
  const Node& b = bound(n);
  if (b.bound.status == FieldSlot::kFound) return field_value(n, out);
  if (!binds_) return variable(n, out);
  // Bound just now: the variable is read without a second look at the epoch.
  if (!b.bound_var.var) return not_found(why_, n.name);
  env_.bound_variable(b.bound_var.var, out);
  return true;
}

// A field whose read reported a failure (a damaged memo) fails the
// expression: its blank stand-in is no value to go on with. `n` is bound
// to a field found; its name is spelled only for a failure.
bool Evaluator::field_value(const Node& n, Value& out) {
  ErrorSink& errors = cx_.errors();
  const int before = errors.count();
  if (!env_.field_value(n.bound.slot, out)) return field_not_found(n);
  if (errors.count() != before) return why_.already_reported(errors.last());
  return true;
}

[[gnu::noinline]] bool Evaluator::field_not_found(const Node& n) {
  if (n.op == Op::Field) return not_found(why_, n.alias + "." + name_upper(n.name));
  return not_found(why_, n.name);
}

bool Evaluator::field(const Node& n, Value& out) {
  const FieldSlot& s = bound(n).bound;
  if (s.status == FieldSlot::kNoAlias) {
    // name.property of a window when no table is open under that alias
    std::string head;
    if (object_head(env_, name_lower(n.alias), head)) {
      const std::string path[] = {head, n.name};
      return objects(cx_)->get(path, out, why_);
    }
    return why_.set(err::kAliasNotFound, "Nie znaleziono aliasu '" + n.alias + "'.");
  }
  if (s.status != FieldSlot::kFound) return field_not_found(n);
  return field_value(n, out);
}

bool Evaluator::variable(const Node& n, Value& out) {
  if (binds_) {
    const VarHandle& h = bound(n).bound_var;
    if (!h.var) return not_found(why_, n.name);
    env_.bound_variable(h.var, out);
    return true;
  }
  std::optional<Value> v = env_.variable(n.name);
  if (!v) return not_found(why_, n.name);
  out = std::move(*v);
  return true;
}

bool Evaluator::subscripts(const Node& n, int& row, int& col) {
  int got[2] = {0, 0};
  for (size_t k = 0; k < n.args.size() && k < 2; ++k) {
    Value v;
    if (!eval(n.args[k], v)) return false;
    if (!v.is_number() || !(v.number() >= 1 && v.number() < 2147483647.0))
      return why_.set(err::kBadArgument);
    got[k] = static_cast<int>(v.number());
  }
  row = got[0];
  col = got[1];
  return true;
}

bool Evaluator::element(const Node& n, Value& out) {
  int row = 0, col = 0;
  if (!subscripts(n, row, col)) return false;
  if (std::optional<Value> v = env_.element(n.name, row, col)) {
    out = std::move(*v);
    return true;
  }
  if (!env_.is_array(n.name) && !env_.variable(n.name)) return not_found(why_, n.name);
  return why_.set(err::kBadArgument);  // not an array, or a subscript outside it
}

// Registered procedures stay where they are: one found is kept. What it
// holds is looked at again after any registration.
[[gnu::noinline]] bool Evaluator::find_procedure(const Node& n) {
  const Registry& r = cx_.registry();
  if (!n.bound_proc) n.bound_proc = r.find(n.name);
  if (!n.bound_proc)
    return why_.set(err::kUnknownFunction,
                    "Nieznana funkcja lub procedura '" + name_upper(n.name) + "'.");
  const ArgsCall* a = n.bound_proc->target<ArgsCall>();
  n.bound_args = a ? &a->p : nullptr;
  n.args_version = r.version();
  return true;
}

// `args` has a value for each of n.args; evaluating them resizes no list
// (a call of the node inside its own arguments takes a list of its own).
// `literals_kept`: the literals of n.args are in `args` already, from the
// call before through the same list.
[[gnu::always_inline]] inline bool Evaluator::call_with(const Node& n, std::vector<Value>& args,
                                                        bool literals_kept, Value& out) {
  bool by_reference = false;
  const Node* nodes = p_.nodes.data();
  const int32_t* arg = n.args.data();
  Value* slot = args.data();
  for (size_t k = 0, count = args.size(); k < count; ++k) {
    // A literal, a field or a variable always gives its value; whatever
    // else starts from .NULL., as a list made for the call does.
    const Op op = nodes[static_cast<size_t>(arg[k])].op;
    if (op == Op::Literal && literals_kept) continue;
    if (op != Op::Literal && op != Op::Name && op != Op::Field && op != Op::Var) slot[k] = Value();
    by_reference |= op == Op::Ref;
    if (!eval(arg[k], slot[k])) return false;
  }
  if (n.bound_args) {
    // Args reads and writes nothing back: the literals stay for the next call.
    out = (*n.bound_args)(cx_, Args(args));
    n.literals_kept = &args == &n.arg_room;
  } else {
    n.literals_kept = false;  // the procedure may write into any argument
    out = (*n.bound_proc)(cx_, args);
  }
  epoch_known_ = false;  // the procedure may have opened, closed or made anything
  return !by_reference || take_back(n, args);
}

// Arguments passed as @name take back what the procedure left in them.
[[gnu::noinline]] bool Evaluator::take_back(const Node& n, const std::vector<Value>& args) {
  for (size_t k = 0; k < args.size() && k < n.args.size(); ++k) {
    const Node& a = p_.nodes[static_cast<size_t>(n.args[k])];
    if (a.op == Op::Ref) env_.set_variable(a.name, args[k]);
  }
  return true;
}

// A list of its own for a call of the node inside its own call.
[[gnu::noinline]] bool Evaluator::call_in_own_list(const Node& n, Value& out) {
  ArgList list(n.args.size());
  return call_with(n, list.get(), false, out);
}

// name(…): an element when `name` is an array, else a registered procedure.
bool Evaluator::call(const Node& n, Value& out) {
  const Node& b = bound(n);  // once for both: the array and the procedure
  const bool array = binds_ ? b.bound_var.array : env_.is_array(n.name);
  if (!n.args.empty() && n.args.size() <= 2 && array) return element(n, out);
  if ((!n.bound_proc || n.args_version != cx_.registry().version()) && !find_procedure(n))
    return false;
  if (n.arg_room_busy) return call_in_own_list(n, out);
  // The node's own list: its values are overwritten, none made or freed.
  struct Busy {
    bool& b;
    explicit Busy(bool& f) : b(f) { b = true; }
    ~Busy() { b = false; }
  } busy(n.arg_room_busy);
  n.arg_room.resize(n.args.size());
  return call_with(n, n.arg_room, n.literals_kept, out);
}

bool Evaluator::member(const Node& n, Value& out) {
  std::string head;
  // alias.field(…) of an open table is no call of anything
  if (n.call && n.path.size() == 2 &&
      env_.resolve_field(name_upper(n.path[0]), n.path[1]).status != FieldSlot::kNoAlias)
    return why_.set(err::kSyntax, "Nieoczekiwany nawias.");
  if (!object_head(env_, n.path.front(), head))
    return why_.set(err::kNotAnObject, "'" + name_upper(n.path.front()) + "' nie jest obiektem.");
  std::vector<std::string> path = n.path;
  path.front() = head;
  ObjectSpace& os = *objects(cx_);
  epoch_known_ = false;  // a property's or a method's code may change anything
  if (!n.call) return os.get(path, out, why_);
  std::vector<Value> args(n.args.size());
  for (size_t k = 0; k < args.size(); ++k)
    if (!eval(n.args[k], args[k])) return false;
  const bool called = os.call(path, args, out, why_);
  epoch_known_ = false;
  if (!called) return false;
  for (size_t k = 0; k < args.size(); ++k) {
    const Node& a = p_.nodes[static_cast<size_t>(n.args[k])];
    if (a.op == Op::Ref) env_.set_variable(a.name, args[k]);
  }
  return true;
}

bool Evaluator::builtin(const Node& n, Value& out) {
  const Builtin& b = *n.fn;
  if (b.flags & kLazy) {
    Call c{env_, *this, {}, n.args, out, why_};
    return b.fn(c) || why_.set(err::kBadArgument);
  }
  ArgBuffer buf(n.args.size());
  std::span<Value> args = buf.span();
  for (size_t k = 0; k < args.size(); ++k)
    if (!eval(n.args[k], args[k])) return false;
  if (b.flags & kNullIn) {
    for (const Value& v : args)
      if (v.is_null()) return out = Value(), true;
  }
  Call c{env_, *this, args, n.args, out, why_};
  const bool done = b.fn(c);
  epoch_known_ = false;  // EVALUATE(), SELECT() and the like change what names mean
  return done || why_.set(err::kBadArgument);
}

bool Evaluator::store(const Node& n, Value& out) {
  ArgBuffer buf(n.args.size());
  std::span<Value> args = buf.span();
  for (size_t k = 0; k < args.size(); ++k)
    if (!eval(n.args[k], args[k])) return false;
  int e = env_.store_function(n.store, args, out);
  epoch_known_ = false;  // a SEEK or an RLOCK() moves or rereads the area
  if (e == 0) return true;
  if (e == err::kUnknownFunction)
    return why_.set(
        e, "Nieznana funkcja lub procedura '" + std::string(store_fn_name(n.store)) + "'.");
  return why_.set(e);
}

// .AND. and .OR. stop at the first operand that decides; .NULL. stays
// undecided unless the other operand decides.
bool Evaluator::logic(const Node& n, Value& out) {
  bool is_and = n.op == Op::And;
  Value a;
  if (!eval(n.a, a)) return false;
  if (!a.is_null() && !a.is_logical()) return why_.set(err::kDataTypeMismatch);
  if (a.is_logical() && a.logical() != is_and) return out = Value(!is_and), true;
  Value b;
  if (!eval(n.b, b)) return false;
  if (!b.is_null() && !b.is_logical()) return why_.set(err::kDataTypeMismatch);
  if (b.is_logical() && b.logical() != is_and) return out = Value(!is_and), true;
  out = a.is_null() || b.is_null() ? Value() : Value(is_and);
  return true;
}

}  // namespace qel::expr
