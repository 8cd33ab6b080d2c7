// The evaluator's environment over the context's Session and VarStore:
// fields of the open work areas (bare names in the current area, `alias.name`
// anywhere), the store's functions (RECNO(), EOF(), ALIAS(), SELECT(), USED(),
// DBF(), FIELD(), FOUND() …), memory variables and arrays, SET EXACT and
// SET DECIMALS.
//
// Slots are area * 1024 + field number and are checked on every read, so a
// stale slot can give a wrong field but never a dangling one. Variables are
// bound to the store's own. The binding epoch changes with the current area,
// with the session's areas (a table opened or closed), with the variables
// (one made or released) and with invalidate(), so bindings last a whole
// run: a grid's refresh, a SCAN, a REPLACE ALL.
//
// TAG(), TAGCOUNT(), KEY() and SEEK() read the area's indexes. LUPDATE() and
// ISREADONLY() are not offered yet (the table does not tell them): 1001.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/context.h"
#include "platform/expr/env.h"
#include "platform/store/session.h"

namespace qel::vars {
class VarStore;
}

namespace qel::store {

class StoreEnv : public expr::Env {
 public:
  // Attaches a Session and a VarStore to `cx` when it has none yet.
  explicit StoreEnv(Context& cx);

  Context& context() override { return cx_; }
  Session& session() { return *cx_.session; }
  vars::VarStore& vars() { return *cx_.vars; }

  // Bindings are made anew (for a change the counters below do not see).
  void invalidate();

  expr::FieldSlot resolve_field(std::string_view alias, std::string_view name) override;
  bool field_value(int slot, Value& out) override;
  uint64_t binding_epoch() const override;

  std::optional<Value> variable(std::string_view name) override;
  bool binds_variables() const override { return true; }
  expr::VarHandle bind_variable(std::string_view name) override;
  void bound_variable(const void* var, Value& out) override;
  bool set_variable(std::string_view name, const Value& v) override;
  bool is_array(std::string_view name) override;
  std::optional<Value> element(std::string_view name, int row, int col) override;
  bool set_element(std::string_view name, int row, int col, const Value& v) override;

  int store_function(expr::StoreFn fn, std::span<const Value> args, Value& out) override;
  bool exact() const override { return cx_.session->exact; }
  int decimals() const override { return cx_.session->decimals; }

  static constexpr int kFieldsPerArea = 1024;

 private:
  // The area an optional argument names (number or alias); `out_error` is
  // set when an alias given is not open.
  WorkArea* area_arg(std::span<const Value> args, size_t i, int& out_error);
  int area_function(expr::StoreFn fn, std::span<const Value> args, Value& out);
  int lock_function(expr::StoreFn fn, std::span<const Value> args, Value& out);
  int index_function(expr::StoreFn fn, std::span<const Value> args, Value& out);

  Context& cx_;
  // What the bindings of epoch_ were made against.
  struct Seen {
    uint64_t areas = 0, vars = 0;
    int current = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  mutable Seen seen_;
  mutable uint64_t epoch_ = 0;
};

}  // namespace qel::store
