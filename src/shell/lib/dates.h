// Dates and times written the one way the system writes them, built from
// year, month and day (never from regional settings): YYYY.MM.DD on screen
// and in keys, YYYYMMDD in file names, YYMMDD in order-export lines,
// YYYY-MM-DD in XML, label and accounting files; month and weekday names
// from fixed tables; and the minimum-operation-date guard.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Month name in capitals, trimmed; "" outside 1 … 12.
std::string mies(int month);
// Weekday name in its 12-character slot (blanks kept); 12 blanks for the empty date.
std::string dzien(Date d);
std::string dzien_de(Date d);

std::string dto_(Date d);  // YYYY-MM-DD; "0000-00-00" when empty
std::string dat8(Date d);  // YYYYMMDD; 8 blanks when empty or before 1410.07.15
std::string dat6(Date d);  // YYMMDD; 6 blanks when empty
int rto2(Date d);          // year modulo 100; 0 when empty

// The default of rtc_min_dat (RTC.MEM may replace it).
inline constexpr std::string_view kMinOperationDate = "20010101";
// False when the minimum operation date rtc_min_dat (YYYYMMDD) is later than
// `d`; then, when `show`, "Minimalna data operacji to: " with the minimum is
// shown titled "Problem!" for 3 seconds.
bool is_dat_ok(Context& cx, DateTime d, bool show);

// --- members no window of the system calls
std::string datpl(Date d);     // DD.MM.YYYY
std::string dtogr(Date d);     // DD.MM.YYYY
std::string datplk(Date d);    // DD-MM-YYYY
std::string dat8pl(Date d);    // DDMMYYYY; 8 blanks when empty or before 1410.07.15
std::string dt6(Date d);       // as dat6
std::string dat_kres(Date d);  // YYYY-MM-DD, blanks in place of the digits when empty
std::string usdat(Date d);     // MM.DD.YYYY
std::string usdat2(Date d);    // DD/MM/YYYY
// YYYYMMDDhhmmss read back as a date-time; anything else gives the empty one.
DateTime ctot1(std::string_view text);
// hh:mm plus minutes, as hh:mm (see the rules in dates.cc).
std::string new_godz(std::string_view time, int minutes);
// "godzin: h minut: m" between two date-times, led by "po terminie - " when t1 < t2.
std::string dif_time(DateTime t1, DateTime t2);
// False when all three are empty or any that is not falls on a day before `d`.
bool test_first_c(DateTime t1, DateTime t2, DateTime t3, Date d);

// --- small procedures of the library
// YY.MM.DD: characters 3 to 10 of YYYY.MM.DD (blanks and two dots when empty).
std::string sdat(Date d);
// A text date in month/day/year order (the first comma removed); invalid: the empty date.
Date datuspl(std::string_view text);

}  // namespace qel::shell::lib
