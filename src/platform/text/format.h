// Numbers and dates written the way the table store and its language write
// them: fixed-point field text, STR(), TRANSFORM(), DTOC()/CTOD() in the
// environment's date form YYYY.MM.DD.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel::text {

// Rounds half away from zero to `dec` places (the system's one rounding rule).
double round_half(double v, int dec);

// Right-aligned fixed-point text of exactly `width` characters with `dec`
// decimals (width counts sign and point), rounded half away from zero; a
// value that does not fit gives `width` asterisks; a fraction first loses
// its leading zero (fixed(0.5, 3, 2) == ".50"). This is how N and F
// fields are written and what STR(v, width, dec) returns.
std::string fixed(double v, int width, int dec);

// STR(v [, width [, dec]]): width 10 and 0 decimals by default. When the
// decimals do not fit, fewer are shown before the value becomes asterisks.
std::string str(double v, int width = 10, int dec = 0);

// The value rounded to `dec` decimals, without padding ("12.50", "-5", "0.3");
// `dec` -1 shows as many decimals as the value needs (up to 15 significant
// digits, at most 18 places). What TRANSFORM without picture and `?` show.
std::string number_text(double v, int dec = -1);

// VAL(text): leading blanks skipped, then sign, digits and one point; the
// rest ignored; nothing numeric gives 0.
double val(std::string_view s);

// Dates as text in the environment's form YYYY.MM.DD ("    .  .  " when empty).
std::string dtoc(Date d);
// Reads YYYY.MM.DD (also with '-' or '/' between, or YYYYMMDD); nonsense gives nullopt,
// blanks the empty date.
std::optional<Date> ctod(std::string_view s);
// Date-time as YYYY.MM.DD HH:MM:SS (24-hour clock); the empty one keeps the
// separators ("    .  .     :  :  "), as dtoc does.
std::string ttoc(DateTime t);
// TTOC(t, 1): YYYYMMDDHHMMSS; 14 blanks when empty, as DTOS gives 8.
std::string ttoc14(DateTime t);

// TRANSFORM(value [, picture]): pictures with 9 # X ! . , and the @ functions
// the system uses (@Z blank when zero, @! upper case, @R literal insertion).
// A number too wide for its picture shows asterisks in the digit positions.
std::string transform(const Value& v, std::string_view picture = {});

// How `?` and LIST show a value: text as is, numbers with their decimals,
// dates as dtoc, logicals .T./.F., null as .NULL.
std::string display(const Value& v);

}  // namespace qel::text
