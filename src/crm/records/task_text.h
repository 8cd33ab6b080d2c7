// The texts every writer of a task composes the same way: the 14-digit
// stamps, the correction header, the note of a restore to realisation, the
// visit key, the "od: … do: …" line of a task that ends on a later day, and
// a memo shown on one line of a list.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel::crm {

// A line break inside a memo: a single carriage return.
inline constexpr char kCr = '\r';

// yyyymmddhhmmss of a moment.
std::string stamp_of(DateTime t);
// The moment of a 14-digit stamp; nothing when it is not 14 digits of a real moment.
std::optional<DateTime> moment_of(std::string_view stamp);

// The trimmed first name, a blank and the trimmed surname.
std::string person_name(std::string_view first, std::string_view surname);

// A correction kept below the old text: the old text trimmed, CR, 13 dashes,
// CR, "Korekta: " moment "  " name, CR, the new text.
std::string corrected_text(std::string_view old_text, DateTime moment, std::string_view name,
                           std::string_view new_text);

// The in-progress text of a predecessor given back to realisation: the old
// text trimmed, CR, "Przywrócono do realizacji: " moment "  " note. The note
// is the name, or, when the task was another employee's, CR and
// "poprzednio przydzielone do pracownika nr: " and that number.
std::string restored_text(std::string_view old_text, DateTime moment, std::string_view name,
                          double old_employee, bool other_employee);

// The visit key: the day as yyyymmdd and the last five digits of the whole
// seconds since midnight of `at`.
std::string visit_key(Date day, DateTime at);
// A key counts as set when its value is not 0.
bool visit_set(std::string_view key);

// "od: " start " do: " end when the task of `minutes` from `start` ends on
// a later day; empty otherwise.
std::string span_line(DateTime start, int minutes);

// The first four lines of a memo laid out 50 characters wide (words wrapped,
// longer words cut), each trimmed, joined by single blanks.
std::string memo_line(std::string_view memo);

}  // namespace qel::crm
