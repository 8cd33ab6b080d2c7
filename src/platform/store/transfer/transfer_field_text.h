// One field's value as the text exchange files hold it, and back.
//
// Writing: C (and V) text, N F I Y B as the table's fixed-point text, D as
// YYYYMMDD, T as YYYYMMDDhhmmss, L as T or F; null and empty values give
// blanks. Reading is lenient: text that is no number gives 0, a date in no
// known form gives the empty date, a logical is true for T or Y in any case.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

// Whether fields of this type hold numbers (N F I Y B).
bool is_number_type(char t);
// Decimals of a numeric field's text: I and Y fields keep theirs in the
// binary form (none and four), whatever the header says.
int number_decimals(const store::FieldDef& f);

// Characters a field takes in a fixed-width line.
int fixed_width(const store::FieldDef& f);

// Exactly fixed_width(f) characters (UTF-8): text padded or cut, numbers
// right-aligned (asterisks when too wide), dates and times as digits.
std::string fixed_width_text(const Value& v, const store::FieldDef& f);

// The delimited form: text without trailing blanks (quoting is the caller's),
// numbers without surrounding blanks, empty dates and nulls as nothing.
std::string delimited_text(const Value& v, const store::FieldDef& f);

// Whether a field's text is enclosed in the quote mark of a delimited file.
bool quoted_in_delimited(const store::FieldDef& f);

// The value that `s` (UTF-8 as cut from a line) gives a field of type f.
Value value_from_text(std::string_view s, const store::FieldDef& f, DateOrder order);

// The value an absent field gets: empty text, 0, the empty date, .F.
Value empty_value(const store::FieldDef& f);

// A date written as YYYYMMDD or with separators in `order` (two-digit years
// are taken as 20yy). Blanks give the empty date, nonsense nullopt.
std::optional<Date> parse_date(std::string_view s, DateOrder order);
// A date followed by an optional time hh:mm[:ss] (or 14 digits YYYYMMDDhhmmss).
std::optional<DateTime> parse_datetime(std::string_view s, DateOrder order);

}  // namespace qel::transfer
