// Expression text from outside (console lines, key and filter expressions
// read from index files): compiling and evaluating any bytes must fail
// cleanly, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/expr/env.h"
#include "platform/expr/expression.h"

namespace {

using qel::Value;
using qel::expr::FieldSlot;

class FuzzEnv : public qel::expr::Env {
 public:
  FuzzEnv() : cx_(std::make_shared<qel::TestClock>()) {
    cx_.registry().add(
        "cnv_nip", [](qel::Context&, std::vector<Value>& a) { return a.empty() ? Value() : a[0]; });
  }
  qel::Context& context() override { return cx_; }
  FieldSlot resolve_field(std::string_view alias, std::string_view name) override {
    if (!alias.empty() && alias != "CN") return {FieldSlot::kNoAlias, -1};
    if (name == "indeks") return {FieldSlot::kFound, 0};
    if (name == "nazwa") return {FieldSlot::kFound, 1};
    if (name == "data") return {FieldSlot::kFound, 2};
    return {FieldSlot::kNoField, -1};
  }
  bool field_value(int slot, Value& out) override {
    if (slot == 0)
      out = Value(42.0, 0);
    else if (slot == 1)
      out = Value("Śruba M8  ");
    else
      out = Value(*qel::Date::from_ymd(2024, 2, 29));
    return true;
  }
  std::optional<Value> variable(std::string_view name) override {
    if (name == "x") return x_;
    if (name == "s") return Value("EVALUATE(s)");
    if (name == "tab") return Value(1);
    return std::nullopt;
  }
  bool set_variable(std::string_view name, const Value& v) override {
    if (name == "x") x_ = v;
    return name == "x";
  }
  bool is_array(std::string_view name) override { return name == "tab"; }
  std::optional<Value> element(std::string_view name, int row, int col) override {
    if (name != "tab" || row < 1 || row > 3 || col < 0 || col > 2) return std::nullopt;
    return Value(row * 10 + col);
  }
  int store_function(qel::expr::StoreFn, std::span<const Value>, Value& out) override {
    out = Value(1);
    return 0;
  }

 private:
  qel::Context cx_;
  Value x_ = Value(5);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view src(reinterpret_cast<const char*>(data), size);
  FuzzEnv env;
  auto e = qel::expr::Expression::compile(src, env.context().errors());
  if (e) {
    Value v;
    e->evaluate(env, v);
    e->test(env);
  }
  size_t used = 0;
  if (auto p = qel::expr::Expression::compile_prefix(src, used, env.context().errors())) {
    if (used > src.size()) __builtin_trap();
    p->evaluate(env);
  }
  // The quiet path of TYPE() over the same text.
  std::string quoted = "TYPE([" + std::string(src.substr(0, src.find(']'))) + "])";
  qel::expr::evaluate_text(quoted, env);
  return 0;
}
