// An evaluation environment over one raw record of one table: what index
// keys and FOR filters of a tag are computed from. It sees only the fields
// of that table (by bare name or by the table's alias), RECNO() and
// DELETED(); it has no variables, so a key never depends on program state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/context.h"
#include "platform/expr/env.h"
#include "platform/store/table.h"

namespace qel::store {

class RecordEnv : public expr::Env {
 public:
  RecordEnv(Context& cx, const Table& t, std::string alias)
      : cx_(cx), t_(t), alias_(std::move(alias)) {}

  void set_record(std::string_view raw, uint32_t recno) {
    raw_ = raw;
    recno_ = recno;
  }

  Context& context() override { return cx_; }
  expr::FieldSlot resolve_field(std::string_view alias, std::string_view name) override;
  bool field_value(int slot, Value& out) override;
  std::optional<Value> variable(std::string_view) override { return std::nullopt; }
  bool set_variable(std::string_view, const Value&) override { return false; }
  int store_function(expr::StoreFn fn, std::span<const Value> args, Value& out) override;

 private:
  Context& cx_;
  const Table& t_;
  std::string alias_;
  std::string_view raw_;
  uint32_t recno_ = 0;
};

}  // namespace qel::store
