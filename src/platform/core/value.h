// One value of the platform's language: what a field, a variable or an
// expression holds. Text is UTF-8 inside the program; the store converts at
// the file boundary. Numbers are doubles; `decimals` only guides display
// (how many places the source had), it never changes the value.
//
// The text has a member of its own beside the scalar: a value given a
// number, a date or a logical keeps its text's room for the next text it
// takes (a field read into the same value row after row allocates once),
// and an assignment of a scalar is a copy of a few bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/date.h"

namespace qel {

namespace value_detail {
// The text of a value that holds none: constant-initialised, so reading it
// tests no guard.
inline constinit const std::string kNoText;
}  // namespace value_detail

enum class Kind : uint8_t { Null, Text, Number, Date, DateTime, Logical };

class Value {
 public:
  Value() = default;  // .NULL.
  Value(std::string s) : s_(std::move(s)), kind_(Kind::Text) {}
  Value(const char* s) : s_(s), kind_(Kind::Text) {}
  Value(double n, int decimals = -1) : kind_(Kind::Number), dec_(decimals) { u_.n = n; }
  Value(int n) : kind_(Kind::Number), dec_(0) { u_.n = static_cast<double>(n); }
  Value(int64_t n) : kind_(Kind::Number), dec_(0) { u_.n = static_cast<double>(n); }
  Value(bool b) : kind_(Kind::Logical) { u_.b = b; }
  Value(Date d) : kind_(Kind::Date) { u_.d = d; }
  Value(DateTime t) : kind_(Kind::DateTime) { u_.t = t; }

  // A copy or a move takes the other's text only when it is one.
  Value(const Value& o) : u_(o.u_), kind_(o.kind_), dec_(o.dec_) {
    if (kind_ == Kind::Text) s_ = o.s_;
  }
  Value(Value&& o) noexcept : u_(o.u_), kind_(o.kind_), dec_(o.dec_) {
    if (kind_ == Kind::Text) s_ = std::move(o.s_);
  }
  Value& operator=(const Value& o) {
    if (o.kind_ == Kind::Text) {
      if (this != &o) s_.assign(o.s_);  // into the room already here
    } else {
      drop_big_room();
    }
    u_ = o.u_;
    kind_ = o.kind_;
    dec_ = o.dec_;
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (o.kind_ == Kind::Text) {
      if (this != &o) s_ = std::move(o.s_);
    } else {
      drop_big_room();
    }
    u_ = o.u_;
    kind_ = o.kind_;
    dec_ = o.dec_;
    return *this;
  }
  ~Value() = default;

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_text() const { return kind_ == Kind::Text; }
  bool is_number() const { return kind_ == Kind::Number; }
  bool is_date() const { return kind_ == Kind::Date; }
  bool is_datetime() const { return kind_ == Kind::DateTime; }
  bool is_logical() const { return kind_ == Kind::Logical; }

  // Accessors give the neutral value of the kind when the value is of another kind.
  const std::string& text() const { return kind_ == Kind::Text ? s_ : value_detail::kNoText; }
  double number() const { return kind_ == Kind::Number ? u_.n : 0.0; }
  bool logical() const { return kind_ == Kind::Logical && u_.b; }
  Date date() const;
  DateTime datetime() const;
  int decimals() const { return dec_; }
  void set_decimals(int d) { dec_ = d; }

  // In place, keeping the room of a text held now or before: the same as
  // assigning Value(s) / Value(n, decimals).
  void set_text(std::string_view s) {
    s_.assign(s.data(), s.size());
    kind_ = Kind::Text;
    dec_ = -1;
  }
  // The value made an empty text, given to be filled.
  std::string& text_room() {
    s_.clear();
    kind_ = Kind::Text;
    dec_ = -1;
    return s_;
  }
  void set_number(double n, int decimals = -1) {
    drop_big_room();
    u_.n = n;
    kind_ = Kind::Number;
    dec_ = decimals;
  }

  // The platform's type letter: C, N, D, T, L, X (null).
  char type_letter() const;

  // Kind and value; decimals play no part (-0 equals 0, NaN nothing).
  friend bool operator==(const Value& a, const Value& b);

 private:
  // Room kept for a later text is bounded: a long memo's is given back.
  static constexpr size_t kKeptRoom = 256;
  void drop_big_room() {
    if (s_.capacity() > kKeptRoom) std::string().swap(s_);
  }

  union Scalar {
    double n;
    Date d;
    DateTime t;
    bool b;
    Scalar() : n(0.0) {}
  };
  std::string s_;  // the text when kind_ is Text, else only room
  Scalar u_;
  Kind kind_ = Kind::Null;
  int dec_ = -1;
};

}  // namespace qel
