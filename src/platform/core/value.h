// One value of the platform's language: what a field, a variable or an
// expression holds. Text is UTF-8 inside the program; the store converts at
// the file boundary. Numbers are doubles; `decimals` only guides display
// (how many places the source had), it never changes the value.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/date.h"

namespace qel {

enum class Kind { Null, Text, Number, Date, DateTime, Logical };

class Value {
 public:
  Value() = default;  // .NULL.
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(double n, int decimals = -1) : v_(n), dec_(decimals) {}
  Value(int n) : v_(static_cast<double>(n)), dec_(0) {}
  Value(int64_t n) : v_(static_cast<double>(n)), dec_(0) {}
  Value(bool b) : v_(b) {}
  Value(Date d) : v_(d) {}
  Value(DateTime t) : v_(t) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_text() const { return kind() == Kind::Text; }
  bool is_number() const { return kind() == Kind::Number; }
  bool is_date() const { return kind() == Kind::Date; }
  bool is_datetime() const { return kind() == Kind::DateTime; }
  bool is_logical() const { return kind() == Kind::Logical; }

  // Accessors give the neutral value of the kind when the value is of another kind.
  const std::string& text() const;
  double number() const { return is_number() ? std::get<double>(v_) : 0.0; }
  bool logical() const { return is_logical() && std::get<bool>(v_); }
  Date date() const;
  DateTime datetime() const;
  int decimals() const { return dec_; }
  void set_decimals(int d) { dec_ = d; }

  // The platform's type letter: C, N, D, T, L, X (null).
  char type_letter() const;

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, std::string, double, Date, DateTime, bool> v_;
  int dec_ = -1;
};

}  // namespace qel
