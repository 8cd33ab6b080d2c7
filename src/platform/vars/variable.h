// One named variable of the store: a scalar value or an array.
#pragma once
#include <string>
#include <utility>
#include <variant>

#include "platform/core/value.h"
#include "platform/vars/array.h"

namespace qel::vars {

class Variable {
 public:
  Variable() = default;
  Variable(Value v) : v_(std::move(v)) {}
  Variable(Array a) : v_(std::move(a)) {}

  bool is_array() const { return std::holds_alternative<Array>(v_); }
  // The scalar; an array gives nullptr (and the other way round).
  const Value* scalar() const { return std::get_if<Value>(&v_); }
  Value* scalar() { return std::get_if<Value>(&v_); }
  const Array* array() const { return std::get_if<Array>(&v_); }
  Array* array() { return std::get_if<Array>(&v_); }

  friend bool operator==(const Variable& a, const Variable& b) { return a.v_ == b.v_; }

 private:
  std::variant<Value, Array> v_;
};

// A variable with its name, as a *.MEM file lists it. The name keeps the
// spelling it was given; lookups fold it.
struct NamedVariable {
  std::string name;
  Variable var;
};

}  // namespace qel::vars
