// Variables a routine sets and reads at every row or line, each looked up
// by name once while no variable comes or goes (the store's layout), then
// reached through its place. A name missing or holding an array goes by
// name, as set_var and var_num treat it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/value_changes.h"
#include "platform/vars/var_store.h"

namespace qel::vars {

class BoundVars {
 public:
  explicit BoundVars(std::vector<std::string> names) : names_(std::move(names)) {}

  void set(Context& cx, size_t i, Value v) {
    if (Value* at = place(cx, i)) {
      *at = std::move(v);
      note_value_change();
      return;
    }
    set_var(cx, names_[i], std::move(v));  // made now, or an array: found again next time
    store_ = nullptr;
  }
  double num(Context& cx, size_t i, double def = 0) {
    const Value* at = place(cx, i);
    if (!at) return var_num(cx, names_[i], def);
    return at->is_number() ? at->number() : def;
  }
  // The value in place, null when missing or an array.
  const Value* get(Context& cx, size_t i) { return place(cx, i); }
  const std::string& name(size_t i) const { return names_[i]; }

 private:
  Value* place(Context& cx, size_t i) {
    if (!cx.vars) return nullptr;
    if (store_ != cx.vars.get() || layout_ != cx.vars->layout()) {
      store_ = cx.vars.get();
      layout_ = cx.vars->layout();
      at_.resize(names_.size());
      // The store lends its scalars as const; setting one through its place
      // is what set() does by name.
      for (size_t k = 0; k < names_.size(); ++k)
        at_[k] = const_cast<Value*>(cx.vars->find(names_[k]));
    }
    return at_[i];
  }

  std::vector<std::string> names_;
  std::vector<Value*> at_;
  const VarStore* store_ = nullptr;
  uint64_t layout_ = ~uint64_t{0};
};

}  // namespace qel::vars
