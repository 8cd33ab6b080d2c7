#include "platform/vars/context_vars.h"

#include <utility>

#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::vars {

double var_num(const Context& cx, std::string_view name, double def) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_number() ? v->number() : def;
}

std::string var_text(const Context& cx, std::string_view name, std::string def) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_text() ? v->text() : def;
}

std::string var_trimmed(const Context& cx, std::string_view name, std::string def) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_text() ? text::alltrim(v->text()) : def;
}

bool var_flag(const Context& cx, std::string_view name) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  if (!v) return false;
  if (v->is_logical()) return v->logical();
  return v->is_text() && (v->text() == "T" || v->text() == "1");
}

void set_var(Context& cx, std::string_view name, Value v) {
  cx.vars->set(name, std::move(v));
}

}  // namespace qel::vars
