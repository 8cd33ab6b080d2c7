// Reads one field text of the catalogue the way the table rebuild does:
// name, type, length and decimals separated by commas or full stops, blanks
// anywhere ignored; everything after the third separator is the decimals;
// an empty length or decimals part counts as 0; a name longer than 10
// characters is cut to 10.
#pragma once
#include <optional>
#include <string_view>

#include "platform/store/field.h"

namespace qel::data {

// nullopt when the text has no name or no type letter.
std::optional<store::FieldDef> parse_field_text(std::string_view text);

}  // namespace qel::data
