#include "data/run_state.h"

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

struct Initial {
  std::string_view name;
  Value value;
};

const Initial* initial_of(std::string_view name) {
  static const Initial kInitial[] = {
      {"glob_file", Value("")},  {"glob_err", Value(true)},  {"err_info", Value("")},
      {"glob_elp", Value(0)},    {"was_err", Value(false)},  {"rep_this", Value(false)},
      {"glob_out", Value(true)}, {"glob_er_ops", Value("")},
  };
  for (const Initial& i : kInitial)
    if (i.name == name) return &i;
  return nullptr;
}

Value read(Context& cx, std::string_view name) {
  if (cx.vars)
    if (const Value* v = cx.vars->find(name)) return *v;
  const Initial* i = initial_of(name);
  return i ? i->value : Value();
}

vars::VarStore& store(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  return *cx.vars;
}

}  // namespace

void declare_run_state(Context& cx) {
  for (std::string_view name : {"glob_file", "glob_err", "err_info", "glob_elp", "was_err",
                                "rep_this", "glob_out", "glob_er_ops"})
    if (!store(cx).find(name)) store(cx).declare(name, initial_of(name)->value);
}

bool flag(Context& cx, std::string_view name) {
  return read(cx, name).logical();
}
void set_flag(Context& cx, std::string_view name, bool on) {
  store(cx).set(name, Value(on));
}
std::string text_var(Context& cx, std::string_view name) {
  return read(cx, name).text();
}
void set_text_var(Context& cx, std::string_view name, std::string value) {
  store(cx).set(name, Value(std::move(value)));
}
double number_var(Context& cx, std::string_view name) {
  return read(cx, name).number();
}
void set_number_var(Context& cx, std::string_view name, double value) {
  store(cx).set(name, Value(value, 0));
}

}  // namespace qel::data
