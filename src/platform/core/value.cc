#include "platform/core/value.h"

namespace qel {

Date Value::date() const {
  if (kind_ == Kind::Date) return u_.d;
  if (kind_ == Kind::DateTime) return u_.t.date();
  return Date();
}

DateTime Value::datetime() const {
  if (kind_ == Kind::DateTime) return u_.t;
  if (kind_ == Kind::Date) return DateTime(u_.d, 0);
  return DateTime();
}

char Value::type_letter() const {
  switch (kind_) {
    case Kind::Text:
      return 'C';
    case Kind::Number:
      return 'N';
    case Kind::Date:
      return 'D';
    case Kind::DateTime:
      return 'T';
    case Kind::Logical:
      return 'L';
    case Kind::Null:
      break;
  }
  return 'X';
}

bool operator==(const Value& a, const Value& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Kind::Null:
      return true;
    case Kind::Text:
      return a.s_ == b.s_;
    case Kind::Number:
      return a.u_.n == b.u_.n;
    case Kind::Date:
      return a.u_.d == b.u_.d;
    case Kind::DateTime:
      return a.u_.t == b.u_.t;
    case Kind::Logical:
      return a.u_.b == b.u_.b;
  }
  return false;
}

}  // namespace qel
