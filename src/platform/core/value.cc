#include "platform/core/value.h"

namespace qel {

const std::string& Value::text() const {
  static const std::string kEmpty;
  return is_text() ? std::get<std::string>(v_) : kEmpty;
}

Date Value::date() const {
  if (is_date()) return std::get<Date>(v_);
  if (is_datetime()) return std::get<DateTime>(v_).date();
  return Date();
}

DateTime Value::datetime() const {
  if (is_datetime()) return std::get<DateTime>(v_);
  if (is_date()) return DateTime(std::get<Date>(v_), 0);
  return DateTime();
}

char Value::type_letter() const {
  switch (kind()) {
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

}  // namespace qel
