// How a field or expression box shows its value. Numbers and text go
// through TRANSFORM with the box's picture, whose "." and "," then become
// the layout's decimal point and thousands separator; dates and date-times
// take a pattern of YYYY YY MM DD HH MI SS (e.g. "DD.MM.YYYY"), or the
// environment's form YYYY.MM.DD without one; null shows nothing.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace qel::report {

std::string format_value(const Value& v, std::string_view format, char point = '.',
                         char separator = ',');

}  // namespace qel::report
