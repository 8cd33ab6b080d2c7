// The text between the braces of a date or date-time literal:
// {^2024-02-29}, {^2024-02-29 13:45:30}, {^2024-02-29 1:45p}, {2024.02.29};
// blanks and separators alone ({}, { / / }, {:}) give the empty date
// (the empty date-time when a colon is among them).
#pragma once
#include <string_view>

#include "platform/core/value.h"

namespace qel::expr {

// False when the text is no possible date or time.
bool parse_date_literal(std::string_view inside, Value& out);

}  // namespace qel::expr
