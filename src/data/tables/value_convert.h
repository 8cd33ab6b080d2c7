// A field value carried to a field of another type or width, as a table
// conversion by field name needs it: text, numbers, dates and date-times
// turn into one another where that has a meaning; nullopt where it has none
// or where a number does not fit the new width (the field then stays blank).
#pragma once
#include <optional>

#include "platform/core/value.h"
#include "platform/store/field.h"

namespace qel::data {

std::optional<Value> convert_for(const store::FieldDef& target, const Value& v);

}  // namespace qel::data
