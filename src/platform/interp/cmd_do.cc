// DO name [WITH args], and expressions run for their effects (= expr,
// name(args)). Procedures come from the context's Registry; a variable
// passed by its plain name goes by reference and takes back what the
// procedure left in it.
#include "platform/expr/objects.h"
#include "platform/interp/statement.h"
#include "platform/vars/var_store.h"

namespace qel::interp {

namespace {

struct Argument {
  std::string by_ref;  // the variable passed by reference, or empty
  std::optional<expr::Expression> expr;
};

// A plain variable name followed by ',' or the end of the statement.
std::string plain_variable(Stmt& st) {
  Reader& r = st.r;
  size_t at = r.pos();
  std::string n = r.name();
  if (n == "m" && r.punct('.')) n = r.name();
  bool alone = !n.empty() && (r.at_end() || r.peek_punct(',') || r.peek_word() == "IN");
  if (alone && st.env().vars().exists(n) && !st.env().vars().is_array(n)) return n;
  r.seek(at);
  return {};
}

bool read_arguments(Stmt& st, std::vector<Argument>& args) {
  do {
    Argument a;
    a.by_ref = plain_variable(st);
    if (a.by_ref.empty()) {
      a.expr = st.expression();
      if (!a.expr) return false;
    }
    args.push_back(std::move(a));
  } while (st.r.punct(','));
  return true;
}

}  // namespace

bool cmd_do(Stmt& st) {
  Reader& r = st.r;
  std::string name = r.name();
  if (name.empty()) return st.fail(err::kSyntax, "Oczekiwano nazwy procedury.");
  std::vector<Argument> args;
  if (r.keyword("WITH") && !read_arguments(st, args)) return false;
  if (r.keyword("IN")) st.file_name();  // the file that holds it: procedures are registered
  if (!st.done()) return false;
  const Procedure* proc = st.cx().registry().find(name);
  std::vector<Value> values;
  for (const Argument& a : args) {
    if (!a.by_ref.empty()) {
      values.push_back(st.env().vars().get(a.by_ref));
      continue;
    }
    auto v = a.expr->evaluate(st.env());
    if (!v) return false;
    values.push_back(std::move(*v));
  }
  int before = st.errors().count();
  bool ran = false;
  if (proc) {
    // An open window that has a routine of the name runs it instead.
    bool found = false;
    expr::Failure why;
    if (expr::ObjectSpace* os = expr::objects(st.cx()))
      if (!os->run_window_routine(name, values, why, found) && found)
        return st.fail(why.number, why.text());
    if (!found) (*proc)(st.cx(), values);
    ran = true;
  } else {
    ran = do_named(st, name, values);
  }
  if (!ran) return false;
  for (size_t k = 0; k < args.size() && k < values.size(); ++k)
    if (!args[k].by_ref.empty()) st.env().vars().set(args[k].by_ref, values[k]);
  // A procedure tells of its failure through the error hook.
  return st.errors().count() == before;
}

bool cmd_evaluate(Stmt& st) {
  int before = st.errors().count();
  auto v = st.value();
  return v && st.done() && st.errors().count() == before;
}

}  // namespace qel::interp
